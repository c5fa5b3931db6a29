#pragma once

#include <QKeySequence>
#include <QObject>

class QWidget;

// One key combination (a key with Alt, Ctrl or Shift, or none of them);
// Return and the keypad's Enter are the same key, and so are the keypad's
// arrows and page keys and the main ones. HotkeyPressed fires while any
// window of the program is active, with these exceptions:
// - a popup (a menu, a combo box's list) is open: it walks with the keys;
// - a modal dialog has the keyboard: the keys are typed into it;
// - a modal dialog blocks the hotkey's own window: an application-modal box
//   (a message) blocks every window, a dialog modal to its own window (the
//   preview's Save As, the options window's folder picker) blocks only that
//   window, so the main window's hotkeys work while such a dialog is open;
// - the focused control edits with the key: a text field keeps its caret
//   keys, a combo box and a spin box their arrows, an option button moves
//   through its group (one table in hotkey.cpp, by kind of control).
//
// Hotkeys are not QShortcuts: they take their keys before Qt's shortcut map
// sees them, the way a system hotkey would, so a menu title's access key
// (Alt+P on "&Pitch") never makes the pair ambiguous and silences both.
class Hotkey : public QObject {
  Q_OBJECT
 public:
  Hotkey(QKeyCombination keys, QObject* parent);
  ~Hotkey() override;

  // Whether a hotkey of the program holds this combination.
  static bool Owns(const QKeySequence& sequence);

  QKeySequence sequence() const { return QKeySequence(combination_); }

 Q_SIGNALS:
  void HotkeyPressed();

 private:
  QKeyCombination combination_;
};
