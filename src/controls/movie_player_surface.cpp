#include "controls/movie_player_surface.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>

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

QSize MovieSurface::DeviceSize() const {
  const qreal ratio = devicePixelRatioF();
  return QSize(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
}

void MovieSurface::ReportArea() {
  const QSize area = DeviceSize();
  if (area == reported_) return;
  reported_ = area;
  Q_EMIT AreaChanged(area);
}

void MovieSurface::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ReportArea();
}

void MovieSurface::paintEvent(QPaintEvent*) {
  ReportArea();  // the pixel ratio can change without a resize
  QPainter painter(this);
  if (!picture_ || !picture_->Pixels()) {
    painter.fillRect(rect(), Qt::black);
    if (!message_.isEmpty()) {
      painter.setPen(QColor(220, 220, 220));
      painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, message_);
    }
    return;
  }
  // Wraps the engine's pixels without a copy; picture_ keeps them alive.
  QImage image(picture_->Pixels(), picture_->width, picture_->height, picture_->stride, QImage::Format_RGB32);
  const qreal ratio = devicePixelRatioF();
  const QSize area = DeviceSize();
  const bool prepared_here = picture_->box.width == area.width() && picture_->box.height == area.height();
  QRectF target;
  if (prepared_here) {
    // Drawn 1:1, on whole device pixels.
    image.setDevicePixelRatio(ratio);
    const QPoint corner((area.width() - picture_->width) / 2, (area.height() - picture_->height) / 2);
    target = QRectF(QPointF(corner) / ratio, QSizeF(picture_->width, picture_->height) / ratio);
  } else {
    // Prepared for the size before a resize: scaled until the next one comes.
    const double aspect = static_cast<double>(picture_->width) / picture_->height;
    QSizeF size(width(), width() / aspect);
    if (size.height() > height()) size = QSizeF(height() * aspect, height());
    target = QRectF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0, size.width(), size.height());
  }
  // Black bars around the picture only; the picture covers the rest.
  const QRect inside = QRectF(QPointF(std::ceil(target.left()), std::ceil(target.top())),
                              QPointF(std::floor(target.right()), std::floor(target.bottom())))
                           .toRect();
  for (const QRect& bar : QRegion(rect()).subtracted(QRegion(inside))) painter.fillRect(bar, Qt::black);
  if (prepared_here) {
    painter.drawImage(target.topLeft(), image);
  } else {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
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
