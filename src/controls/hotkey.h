#pragma once

#include <QObject>
#include <QShortcut>

// One key combination, given as a virtual-key code with Alt, Ctrl and Shift
// flags; HotkeyPressed fires while any window of the program is active.
class Hotkey : public QObject {
  Q_OBJECT
 public:
  Hotkey(int vkey, bool alt, bool ctrl, bool shift, QWidget* parent);

  // The Qt key for a virtual-key code, or 0 when the code is not one we use.
  static int QtKeyForVirtualKey(int vkey);
  QKeySequence sequence() const { return sequence_; }

 Q_SIGNALS:
  void HotkeyPressed();

 private:
  QKeySequence sequence_;
};
