/*
 * Converts design measures in twips into pixels for the widget's screen, and builds labels and
 * buttons at those places. It also shrinks fonts until texts fit their room, and sizes and places
 * fixed top-level windows within the screen's available area. A caption button's text is drawn
 * into a pixmap as its picture. DrawCaption also stores the fitted font on the button, so
 * MatchCaptions, called after a group's AddCaptionButton calls, can redraw the whole group in the
 * group's smallest font.
 */
#include "controls/design.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "controls/button_pictures.h"
#include "controls/picture_button.h"

namespace design {

// There are 1440 twips to an inch, so 2790 twips at 96 dpi give round(186.0) = 186 pixels. With no
// screen at all, 96 dpi is assumed.
int Tw(int twips, const QWidget* on) {
  const QScreen* s = on && on->screen() ? on->screen() : QGuiApplication::primaryScreen();
  const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
  return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

// The other families stand in, in order, where the design's face is not installed.
QFont DesignFont(const QString& family, double points, bool bold) {
  QFont f(family);
  f.setFamilies({family, QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                 QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// The font shrinks in quarter points until the widest text fits or the next step would go below 6
// pt. For example, 8.25 pt tries 8.0, then 7.75, and so on.
QFont FitFont(QFont font, const QStringList& texts, int width) {
  // Below this a caption stops being readable; it is left to show cut.
  constexpr double kSmallestPoints = 6.0;
  constexpr double kStep = 0.25;
  const auto widest = [&texts](const QFont& f) {
    const QFontMetrics fm(f);
    int w = 0;
    for (const QString& t : texts) w = std::max(w, fm.horizontalAdvance(t));
    return w;
  };
  while (widest(font) > width && font.pointSizeF() - kStep >= kSmallestPoints)
    font.setPointSizeF(font.pointSizeF() - kStep);
  return font;
}

// Labels that wrap and empty labels are left alone; the label's margins come off both sides of its
// room.
void FitLabel(QLabel* label) {
  if (label->wordWrap() || label->text().isEmpty()) return;
  const int room = label->contentsRect().width() - 2 * label->margin();
  label->setFont(FitFont(label->font(), {label->text()}, room));
}

namespace {

// The room a caption has on its button: the button less a small margin.
QSize CaptionRoom(const PictureButton* b) { return b->size() - QSize(4, 4); }

// Draws the button's caption in `font` as its picture.
void DrawCaption(PictureButton* b, const QFont& font) {
  // The fitted font is stored on the button so that MatchCaptions can compare sizes later.
  b->setFont(font);
  const qreal dpr = b->devicePixelRatioF();
  const QSize size = CaptionRoom(b);
  QPixmap picture(size * dpr);
  picture.setDevicePixelRatio(dpr);
  picture.fill(Qt::transparent);
  {
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(QColor(0x1d, 0x35, 0x57));  // the dark blue of the drawn pictures
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, b->text());
  }
  b->setPicture(picture);
}

}  // namespace

// Each of the four measures is rounded on its own, so neighbouring controls may differ by a pixel
// from their design gaps.
void Place(QWidget* control, const QString& name, int left, int top, int width, int height) {
  control->setObjectName(name);
  control->setGeometry(Tw(left, control), Tw(top, control), Tw(width, control), Tw(height, control));
}

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height, Qt::Alignment alignment) {
  auto* l = new QLabel(caption, parent);
  Place(l, name, left, top, width, height);
  l->setAlignment(alignment);
  return l;
}

PictureButton* AddPictureButton(QWidget* parent, const QString& name, const QString& picture, int left, int top,
                                int width, int height, const QString& tip) {
  auto* b = new PictureButton(parent);
  Place(b, name, left, top, width, height);
  // A pixel of the button's border each side.
  b->setPicture(ButtonPicture(picture, QSize(Tw(width, parent) - 2, Tw(height, parent) - 2),
                              parent->devicePixelRatioF()));
  if (!tip.isEmpty()) b->setToolTip(tip);
  return b;
}

PictureButton* AddCaptionButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip,
                                int left, int top, int width, int height) {
  auto* b = new PictureButton(parent);
  b->setText(caption);
  if (!tip.isEmpty()) b->setToolTip(tip);
  Place(b, name, left, top, width, height);
  // Only the width is fitted; the caption is centred in the room's height.
  DrawCaption(b, FitFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true), {caption}, CaptionRoom(b).width()));
  return b;
}

// Every button is redrawn, including the one whose font was already the smallest.
void MatchCaptions(const QList<PictureButton*>& buttons) {
  if (buttons.isEmpty()) return;
  // Each caption was fitted to its own button; the smallest fit fits them all.
  QFont font = buttons.first()->font();
  for (const PictureButton* b : buttons)
    if (b->font().pointSizeF() < font.pointSizeF()) font = b->font();
  for (PictureButton* b : buttons) DrawCaption(b, font);
}

namespace {

const QScreen* ScreenOf(const QWidget* window) {
  return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

}  // namespace

// Closing deletes the window, which clears any QPointer held to it.
void SetUpFixedWindow(QWidget* window, const QString& caption) {
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  window->setWindowTitle(caption);
  window->setFont(DesignFont());
}

// A hidden window has no frame margins yet, so it borrows the widest margins of the shown
// top-level windows, leaving out popups and tooltips. With none shown, the margins are zero.
QMargins FrameMargins(const QWidget* window) {
  const auto shownFrame = [](const QWidget* w) {
    return w->isVisible() && w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
  };
  if (window->isVisible()) return shownFrame(window);
  QMargins widest;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == window || other->windowType() == Qt::Popup || other->windowType() == Qt::ToolTip) continue;
    const QMargins m = shownFrame(other);
    widest = QMargins(std::max(widest.left(), m.left()), std::max(widest.top(), m.top()),
                      std::max(widest.right(), m.right()), std::max(widest.bottom(), m.bottom()));
  }
  return widest;
}

// Without any screen, the size is left unlimited.
QSize AvailableClientSize(const QWidget* window) {
  const QScreen* s = ScreenOf(window);
  if (!s) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  return s->availableGeometry().marginsRemoved(FrameMargins(window)).size();
}

void CentreOnScreen(QWidget* window) {
  const QScreen* s = ScreenOf(window);
  if (!s) return;
  const QRect available = s->availableGeometry();
  // Until it shows, a window's frame geometry is its client area alone;
  // before its first showing, moving it places its frame.
  QRect frame = window->isVisible() ? window->frameGeometry()
                                    : QRect(QPoint(0, 0), window->size()).marginsAdded(FrameMargins(window));
  // After centring, the frame is pushed right and down into the available area, so a window larger
  // than the screen keeps its top-left corner and title bar in view.
  frame.moveCenter(available.center());
  frame.moveLeft(std::max(frame.left(), available.left()));
  frame.moveTop(std::max(frame.top(), available.top()));
  window->move(frame.topLeft());
}

// Showing alone does not restore a minimised window; clearing the flag, raising and activating
// bring it to the front.
void BringForward(QWidget* window) {
  window->show();
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->raise();
  window->activateWindow();
}

}  // namespace design
