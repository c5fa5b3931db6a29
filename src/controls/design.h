#pragma once

#include <QFont>
#include <QString>

class PictureButton;
class QWidget;

// What every window of the program shares with the way it was designed:
// twips, the designed faces and the small habits of its one-per-run windows.
namespace design {

// Twips (1/1440 inch) to pixels at the logical DPI of the screen that `on`
// shows on (the primary screen without one).
int Tw(int twips, const QWidget* on = nullptr);

// The designed face first, then faces of the same widths that a Linux
// desktop has, so captions fit their designed sizes.
QFont DesignFont(const QString& family = QStringLiteral("MS Sans Serif"), double points = 8.25, bool bold = false);

// A picture button whose picture is its caption (placed in twips); the
// caption stays the button's text too, so it reads out and can be found.
PictureButton* AddCaptionButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip,
                                int left, int top, int width, int height);

void CentreOnScreen(QWidget* window);
// Shows a window that is already open in front again, also from minimised.
void BringForward(QWidget* window);

}  // namespace design
