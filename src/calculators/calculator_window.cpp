#include "calculators/calculator_window.h"

#include "controls/button_pictures.h"
#include "player/frm_main.h"

namespace calculators {

namespace {
// The design's outer sizes include a fixed single border (3 pixels at
// 96 dpi) and a title bar (19 pixels); the client area is what remains, and
// the lowest buttons of the design stand a few pixels above its bottom edge.
constexpr int kFrameWidth = 90;
constexpr int kFrameHeight = 375;
}  // namespace

// The main window's screen sets the scale, so the calculators match it.
int Tw(int twips) { return design::Tw(twips, frmMain::instance()); }

void SetUpCalculatorWindow(QWidget* window, const QString& caption, int outerWidth, int outerHeight) {
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  window->setWindowTitle(caption);
  window->setWindowIcon(ProgramIcon());
  window->setFont(design::DesignFont());
  window->setFixedSize(Tw(outerWidth - kFrameWidth), Tw(outerHeight - kFrameHeight));
}

}  // namespace calculators
