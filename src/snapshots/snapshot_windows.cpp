#include "snapshots/snapshot_windows.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "controls/picture_button.h"

namespace snapshot_windows {

int Tw(int twips) {
  const QScreen* s = QGuiApplication::primaryScreen();
  const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
  return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

QFont DesignFont(bool bold) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                 QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(8.25);
  f.setBold(bold);
  return f;
}

void SetUpFixedWindow(QWidget* window, const QString& caption) {
  window->setFont(DesignFont());
  window->setWindowTitle(caption);
  window->setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  window->setAttribute(Qt::WA_DeleteOnClose);
}

PictureButton* AddCaptionButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip,
                                int left, int top, int width, int height) {
  auto* button = new PictureButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setToolTip(tip);
  button->setGeometry(Tw(left), Tw(top), Tw(width), Tw(height));
  const qreal dpr = parent->devicePixelRatioF();
  QPixmap picture(button->size() * dpr);
  picture.setDevicePixelRatio(dpr);
  picture.fill(Qt::transparent);
  {
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(button->font());
    p.setPen(button->palette().color(QPalette::ButtonText));
    p.drawText(QRect(QPoint(0, 0), button->size()), Qt::AlignCenter | Qt::TextWordWrap, caption);
  }
  button->setPicture(picture);
  return button;
}

void CentreOnScreen(QWidget* window) {
  const QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(s->availableGeometry().center());
  window->move(frame.topLeft());
}

void BringForward(QWidget* window) {
  window->show();
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->raise();
  window->activateWindow();
}

}  // namespace snapshot_windows
