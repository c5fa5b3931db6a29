#include "controls/hotkey.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// Sees every key of the application first. A combination that a hotkey
// holds is claimed at ShortcutOverride (so no shortcut, menu access key
// included, competes for it) and fired at the key press that follows.
class HotkeyDispatcher : public QObject {
 public:
  static HotkeyDispatcher& Get() {
    static HotkeyDispatcher* dispatcher = [] {
      auto* d = new HotkeyDispatcher();
      d->setParent(qApp);
      qApp->installEventFilter(d);
      return d;
    }();
    return *dispatcher;
  }

  void Add(QKeyCombination c, Hotkey* h) { keys_.insert(c.toCombined(), h); }
  void Remove(QKeyCombination c, Hotkey* h) { keys_.remove(c.toCombined(), h); }
  bool Owns(QKeyCombination c) const { return keys_.contains(c.toCombined()); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    Hotkey* hotkey = Find(*key);
    if (!hotkey) return false;
    if (type == QEvent::ShortcutOverride) {
      key->accept();
      return true;
    }
    // The press reaches the window first and then its focus widget: fire
    // once and stop it there.
    Q_EMIT hotkey->HotkeyPressed();
    return true;
  }

 private:
  Hotkey* Find(const QKeyEvent& key) const {
    // Dialogs and open menus keep their keys: a file name being typed or a
    // menu being walked with the arrows is not a command.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return nullptr;
    Qt::KeyboardModifiers mods = key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (key.modifiers() & Qt::MetaModifier) return nullptr;
    int code = key.key();
    if (code == Qt::Key_Enter) code = Qt::Key_Return;  // Enter on the keypad is the same key
    Hotkey* hotkey = keys_.value(QKeyCombination(mods, Qt::Key(code)).toCombined(), nullptr);
    if (!hotkey || TextFieldWants(mods, code)) return nullptr;
    return hotkey;
  }

  // A text field in focus keeps the keys that edit text.
  static bool TextFieldWants(Qt::KeyboardModifiers mods, int code) {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    if (qobject_cast<const QMenuBar*>(focus)) return true;  // walking the menu bar after Alt
    const bool text = qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
                      qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus);
    if (!text || (mods & Qt::AltModifier)) return false;
    switch (code) {
      case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Home: case Qt::Key_End:
      case Qt::Key_Backspace: case Qt::Key_Space: case Qt::Key_Up: case Qt::Key_Down:
        return true;
      default:
        return false;
    }
  }

  // One owner a combination; while a second main window lives (tests), the
  // newest hotkey of a combination answers.
  QMultiHash<int, Hotkey*> keys_;
};

}  // namespace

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

Hotkey::Hotkey(int vkey, bool alt, bool ctrl, bool shift, QObject* parent) : QObject(parent) {
  Qt::KeyboardModifiers mods;
  if (alt) mods |= Qt::AltModifier;
  if (ctrl) mods |= Qt::ControlModifier;
  if (shift) mods |= Qt::ShiftModifier;
  const int key = QtKeyForVirtualKey(vkey);
  if (key == 0) return;
  combination_ = QKeyCombination(mods, Qt::Key(key));
  HotkeyDispatcher::Get().Add(combination_, this);
}

Hotkey::~Hotkey() {
  if (combination_.key() != Qt::Key_unknown) HotkeyDispatcher::Get().Remove(combination_, this);
}

bool Hotkey::Owns(const QKeySequence& sequence) {
  return sequence.count() == 1 && HotkeyDispatcher::Get().Owns(sequence[0]);
}
