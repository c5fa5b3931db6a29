/*
 * Gives a snapshot window the program's design font and its caption, a fixed-size frame with only
 * a title, a system menu and a close box, and deletion when closed.
 */
#include "snapshots/snapshot_windows.h"


#include "controls/design.h"

namespace snapshot_windows {

void SetUpFixedWindow(QWidget* window, const QString& caption) {
  window->setFont(design::DesignFont());
  window->setWindowTitle(caption);
  window->setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  window->setAttribute(Qt::WA_DeleteOnClose);
}

}  // namespace snapshot_windows
