#include "calculators/calculator_window.h"

#include "controls/button_pictures.h"
#include "controls/design.h"

namespace calculators {

namespace {
// The design's outer sizes include a fixed single border (3 pixels at
// 96 dpi) and a title bar (19 pixels); the client area is what remains, and
// the lowest buttons of the design stand a few pixels above its bottom edge.
constexpr int kFrameWidth = 90;
constexpr int kFrameHeight = 375;
}  // namespace

void SetUpCalculatorWindow(QWidget* window, const QString& caption, int outerWidth, int outerHeight) {
  design::SetUpFixedWindow(window, caption);
  window->setWindowIcon(ProgramIcon());
  window->setFixedSize(design::Tw(outerWidth - kFrameWidth, window), design::Tw(outerHeight - kFrameHeight, window));
}

}  // namespace calculators
