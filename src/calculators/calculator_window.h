#pragma once

#include <QString>

class QWidget;

namespace calculators {

// A calculator's window: fixed, with the program's icon. The size is the
// outer size of the design, in twips.
void SetUpCalculatorWindow(QWidget* window, const QString& caption, int outerWidth, int outerHeight);

}  // namespace calculators
