/*
 * Paints a caption-less button from a pixmap. Enter and leave events keep hover_ current, and each
 * paint chooses between two looks: a fixed highlight face with a dark border while the enabled
 * button is hovered or held down, or else the palette's button face with a light top-left and a
 * darker bottom-right edge. The picture is centred on the face, shifted while pressed and faded
 * while disabled.
 */
#include "controls/picture_button.h"

#include <QEnterEvent>
#include <QPainter>

namespace {
const QColor kHotFace(0xAF, 0xA8, 0xCF);  // face while pressed or under the mouse
const QColor kHotBorder(0x00, 0x00, 0x7F);
}  // namespace

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
  connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT Click(); });
}

void PictureButton::setPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void PictureButton::enterEvent(QEnterEvent* event) {
  hover_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
  hover_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  // A disabled button never lights up, even under the mouse.
  const bool hot = isEnabled() && (hover_ || isDown());
  p.fillRect(r, hot ? kHotFace : palette().color(QPalette::Button));
  if (hot) {
    p.setPen(kHotBorder);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  } else {
    // A light raised edge, so the small buttons read as buttons.
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
  if (!picture_.isNull()) {
    // The device-independent size keeps a high-DPI pixmap at its logical size when it is centred.
    const QSizeF logical = picture_.deviceIndependentSize();
    QPointF at((r.width() - logical.width()) / 2.0, (r.height() - logical.height()) / 2.0);
    if (isDown()) at += QPointF(1, 1);
    if (!isEnabled()) p.setOpacity(0.4);
    p.drawPixmap(at, picture_);
  }
}
