#include "controls/movie_player_surface.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

MovieSurface::MovieSurface(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  setMinimumSize(16, 16);
}

void MovieSurface::SetPicture(media::VideoFramePtr picture) {
  picture_ = std::move(picture);
  update();
}

void MovieSurface::SetMessage(const QString& text) {
  message_ = text;
  update();
}

void MovieSurface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (picture_ && !picture_->pixels.empty()) {
    // Wraps the engine's pixels without a copy; picture_ keeps them alive.
    const QImage image(picture_->pixels.data(), picture_->width, picture_->height, picture_->stride,
                       QImage::Format_RGB32);
    const double aspect = picture_->display_aspect > 0 ? picture_->display_aspect
                                                       : static_cast<double>(picture_->width) / picture_->height;
    QSizeF size(width(), width() / aspect);
    if (size.height() > height()) size = QSizeF(height() * aspect, height());
    const QRectF target((width() - size.width()) / 2.0, (height() - size.height()) / 2.0, size.width(),
                        size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    return;
  }
  if (!message_.isEmpty()) {
    painter.setPen(QColor(220, 220, 220));
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, message_);
  }
}

void MovieSurface::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Q_EMIT DoubleClicked();
}

void MovieSurface::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Q_EMIT EscapePressed();
    return;
  }
  QWidget::keyPressEvent(event);
}

void MovieSurface::closeEvent(QCloseEvent* event) {
  // While full screen the surface is a window of its own, but it is still
  // the player's picture: a close of that window (the window manager's close
  // box, Alt+F4, or the program closing its windows) hides it as usual, and
  // the player then takes the picture back, as Esc does.
  QWidget::closeEvent(event);
  if (isWindow()) Q_EMIT CloseRequested();
}
