#pragma once

class QWidget;

// Which window has the keyboard. A window manager makes a window active
// when it first shows and gives the keyboard back to the window below when
// one closes; without one (a bare X server, a kiosk) nobody does either, and
// every key would go nowhere until the user clicks. The program does both
// itself, for every window it shows.
namespace window_focus {

// When the program closes or hides `window`, the keyboard goes back to
// `backTo` (a dialog's owner). Without one, it goes to the window that was
// active when `window` showed, or when that one is gone, to the program's
// main window; but only while `window` had the keyboard (or no window has
// it), never away from another window that has it.
void HandBackOnClose(QWidget* window, QWidget* backTo = nullptr);

// Makes `window` the active one when it first shows.
void ActivateOnFirstShow(QWidget* window);

}  // namespace window_focus
