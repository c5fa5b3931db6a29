#pragma once

#include <QFont>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <utility>

#include "platform/window_focus.h"

class PictureButton;
class QLabel;

// What every window of the program shares with the way it was designed:
// twips, the designed faces, controls placed where the design put them, and
// the small habits of its one-per-run windows.
namespace design {

// Twips (1/1440 inch) to pixels at the logical DPI of the screen that `on`
// shows on (the primary screen without one).
int Tw(int twips, const QWidget* on = nullptr);

// The designed face first, then faces of the same widths that a Linux
// desktop has, so captions fit their designed sizes.
QFont DesignFont(const QString& family = QStringLiteral("MS Sans Serif"), double points = 8.25, bool bold = false);

// `font` at the largest size, not above its own, at which every one of
// `texts` fits `width` pixels on one line. The faces a desktop has in place
// of the designed ones run wider: a caption that would be cut or wrapped gets
// a slightly smaller size instead.
QFont FitFont(QFont font, const QStringList& texts, int width);
// A one-line label whose text would not fit its width gets a smaller font.
void FitLabel(QLabel* label);

// Names a control and places it in twips, at the scale of its parent's screen.
void Place(QWidget* control, const QString& name, int left, int top, int width, int height);
// A label placed in twips; left-aligned and centred vertically, as a label
// is, unless told otherwise.
QLabel* AddLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A button showing resources/icons/<picture>.svg, placed in twips.
PictureButton* AddPictureButton(QWidget* parent, const QString& name, const QString& picture, int left, int top,
                                int width, int height, const QString& tip);
// A picture button whose picture is its caption on one line (placed in
// twips); the caption stays the button's text too, so it reads out and can be
// found, and the button's font is the one the caption is drawn with.
PictureButton* AddCaptionButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip,
                                int left, int top, int width, int height);
// Caption buttons that stand side by side draw their captions in one font,
// the largest that fits each of them, so no caption looks smaller or sits
// higher than its neighbour's.
void MatchCaptions(const QList<PictureButton*>& buttons);

// A top-level window of a fixed size with a title bar and a close box only,
// in the designed face; closing it deletes it.
void SetUpFixedWindow(QWidget* window, const QString& caption);
// How thick the desktop's frame around a top-level window is: the window's
// own once it shows, else that of a window of the program that shows already
// (a frame arrives only with the window it surrounds).
QMargins FrameMargins(const QWidget* window);
// The largest client area a window can have on its screen with its whole
// frame inside the screen's available area.
QSize AvailableClientSize(const QWidget* window);
// Centres the window, frame included, on the available area of its screen;
// a window too large for it keeps its title bar on the screen.
void CentreOnScreen(QWidget* window);
// Shows a window that is already open in front again, also from minimised.
void BringForward(QWidget* window);

// Shows the one window of its kind: an open window only comes forward; a
// closed one is replaced by a fresh window whose Load runs before it shows.
// The window has no owner, yet it never outlives the main window that opened it;
// when it closes, the window it opened over has the keyboard again.
template <class W, class... Args>
W* ShowSingleInstance(QPointer<W>& slot, QObject* mainWindow, Args&&... args) {
  if (slot && slot->isVisible()) {
    BringForward(slot);
    return slot;
  }
  // A window closed a moment ago may still wait for its deferred deletion.
  if (slot) slot->deleteLater();
  W* window = new W(std::forward<Args>(args)...);
  slot = window;
  if (mainWindow) QObject::connect(mainWindow, &QObject::destroyed, window, [window] { delete window; });
  window_focus::HandBackOnClose(window);
  window->Load();
  CentreOnScreen(window);
  window->show();
  BringForward(window);
  return window;
}

}  // namespace design
