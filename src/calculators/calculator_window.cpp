#include "calculators/calculator_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "controls/button_pictures.h"
#include "controls/picture_button.h"
#include "player/frm_main.h"

namespace calculators {

namespace {
// The design's outer sizes include a fixed single border and a title bar;
// the client area is what remains.
constexpr int kFrameWidth = 90;
constexpr int kFrameHeight = 435;
}  // namespace

int Tw(int twips) {
  if (const frmMain* main = frmMain::instance()) return main->Tw(twips);
  const QScreen* s = QGuiApplication::primaryScreen();
  const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
  return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

QFont DesignFont(const QString& family, double points, bool bold) {
  QFont f(family);
  f.setFamilies({family, QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                 QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

void SetUpCalculatorWindow(QWidget* window, const QString& caption, int outerWidth, int outerHeight) {
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  window->setWindowTitle(caption);
  window->setWindowIcon(ProgramIcon());
  window->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
  window->setFixedSize(Tw(outerWidth - kFrameWidth), Tw(outerHeight - kFrameHeight));
}

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height, Qt::Alignment alignment) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  l->setGeometry(Tw(left), Tw(top), Tw(width), Tw(height));
  l->setAlignment(alignment);
  return l;
}

PictureButton* AddPictureButton(QWidget* parent, const QString& name, int left, int top, int width, int height,
                                const QString& tip) {
  auto* b = new PictureButton(parent);
  b->setObjectName(name);
  b->setGeometry(Tw(left), Tw(top), Tw(width), Tw(height));
  b->setPicture(ButtonPicture(name, QSize(Tw(width) - 2, Tw(height) - 2), parent->devicePixelRatioF()));
  if (!tip.isEmpty()) b->setToolTip(tip);
  return b;
}

PictureButton* AddCaptionButton(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                                int width, int height) {
  auto* b = new PictureButton(parent);
  b->setObjectName(name);
  b->setGeometry(Tw(left), Tw(top), Tw(width), Tw(height));
  // The caption also stays the button's text, so it reads out and can be found.
  b->setText(caption);
  const qreal dpr = parent->devicePixelRatioF();
  const QSize size(Tw(width) - 4, Tw(height) - 4);
  QPixmap picture(size * dpr);
  picture.setDevicePixelRatio(dpr);
  picture.fill(Qt::transparent);
  {
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    p.setPen(QColor(0x1d, 0x35, 0x57));
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap, caption);
  }
  b->setPicture(picture);
  return b;
}

void CentreOnScreen(QWidget* window) {
  const QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  QRect frame(QPoint(0, 0), window->size());
  frame.moveCenter(s->availableGeometry().center());
  window->move(frame.topLeft());
}

void BringForward(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace calculators
