#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class PictureButton;

// What the two snapshot windows share: twips, captioned picture buttons and
// how a one-per-run window is placed and brought forward.
namespace snapshot_windows {

// Twips to pixels at the screen's logical DPI, as the main window converts.
int Tw(int twips);

// The designed face (MS Sans Serif 8.25 pt) first, then faces of the same
// widths that a Linux desktop has, so captions fit their designed sizes.
QFont DesignFont(bool bold = false);

// A fixed-size top-level window with a title bar and a close box only, and
// no owner.
void SetUpFixedWindow(QWidget* window, const QString& caption);

// A picture button whose picture is its caption, so the three choices read
// apart at a glance.
PictureButton* AddCaptionButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip,
                                int left, int top, int width, int height);

void CentreOnScreen(QWidget* window);
void BringForward(QWidget* window);

}  // namespace snapshot_windows
