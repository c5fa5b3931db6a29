#pragma once

#include <QKeySequence>
#include <QObject>

class QWidget;

// One key combination, given as a virtual-key code with Alt, Ctrl and Shift
// flags; HotkeyPressed fires while any window of the program is active and
// no modal dialog or popup menu is open.
//
// Hotkeys are not QShortcuts: they take their keys before Qt's shortcut map
// sees them, the way a system hotkey would, so a menu title's access key
// (Alt+P on "&Pitch") never makes the pair ambiguous and silences both.
class Hotkey : public QObject {
  Q_OBJECT
 public:
  Hotkey(int vkey, bool alt, bool ctrl, bool shift, QObject* parent);
  ~Hotkey() override;

  // The Qt key for a virtual-key code, or 0 when the code is not one we use.
  static int QtKeyForVirtualKey(int vkey);
  // Whether a hotkey of the program holds this combination.
  static bool Owns(const QKeySequence& sequence);

  QKeySequence sequence() const { return QKeySequence(combination_); }

 Q_SIGNALS:
  void HotkeyPressed();

 private:
  QKeyCombination combination_;
};
