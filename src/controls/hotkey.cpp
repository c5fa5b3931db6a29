#include "controls/hotkey.h"

#include <QWidget>

int Hotkey::QtKeyForVirtualKey(int vkey) {
  if (vkey >= 'A' && vkey <= 'Z') return Qt::Key_A + (vkey - 'A');
  if (vkey >= '0' && vkey <= '9') return Qt::Key_0 + (vkey - '0');
  if (vkey >= 112 && vkey <= 135) return Qt::Key_F1 + (vkey - 112);
  switch (vkey) {
    case 8: return Qt::Key_Backspace;
    case 13: return Qt::Key_Return;
    case 32: return Qt::Key_Space;
    case 33: return Qt::Key_PageUp;
    case 34: return Qt::Key_PageDown;
    case 35: return Qt::Key_End;
    case 36: return Qt::Key_Home;
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    case 40: return Qt::Key_Down;
    default: return 0;
  }
}

Hotkey::Hotkey(int vkey, bool alt, bool ctrl, bool shift, QWidget* parent) : QObject(parent) {
  Qt::KeyboardModifiers mods;
  if (alt) mods |= Qt::AltModifier;
  if (ctrl) mods |= Qt::ControlModifier;
  if (shift) mods |= Qt::ShiftModifier;
  const int key = QtKeyForVirtualKey(vkey);
  if (key == 0) return;
  sequence_ = QKeySequence(QKeyCombination(mods, Qt::Key(key)));
  auto add = [&](const QKeySequence& seq) {
    auto* s = new QShortcut(seq, parent);
    // Application-wide, so the keys also work while the picture is full screen.
    s->setContext(Qt::ApplicationShortcut);
    s->setAutoRepeat(true);
    connect(s, &QShortcut::activated, this, &Hotkey::HotkeyPressed);
  };
  add(sequence_);
  // Enter on the keypad is the same virtual key as Return.
  if (key == Qt::Key_Return) add(QKeySequence(QKeyCombination(mods | Qt::KeypadModifier, Qt::Key_Enter)));
}
