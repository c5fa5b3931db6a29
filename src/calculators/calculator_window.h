#pragma once

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "controls/design.h"

class PictureButton;
class QLabel;

// What the two calculator windows share: design units, fonts, controls placed
// in twips, and the one-window-per-run rule.
namespace calculators {

// Twips to pixels at the main window's scale.
int Tw(int twips);

// A fixed-size top-level window with a title bar and a close box only. The
// size is the outer size of the design, in twips.
void SetUpCalculatorWindow(QWidget* window, const QString& caption, int outerWidth, int outerHeight);

}  // namespace calculators
