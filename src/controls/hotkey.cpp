#include "controls/hotkey.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <algorithm>
#include <vector>

namespace {

// The keys a focused control keeps for itself, by the kind of control. Only
// the keys that a hotkey also holds matter here: arrows, Home, End, Page Up
// and Page Down, bare or with Shift or Ctrl. A key held with Alt always goes
// to the hotkeys: no control edits with Alt, and Alt+letter is how the
// program is played.
struct KeptKeys {
  bool (*is)(const QWidget* focus);
  std::vector<int> keys;
  Qt::KeyboardModifiers modifiers;  // any combination of these, or none, may be held
};

bool IsTextLine(const QWidget* w) {
  // An editable combo box hands its line edit's focus to itself, so the
  // focus widget is the box.
  const auto* box = qobject_cast<const QComboBox*>(w);
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || (box && box->isEditable());
}
bool IsSteppedList(const QWidget* w) {
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}
bool IsTextArea(const QWidget* w) {
  return qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}
bool IsOptionButton(const QWidget* w) { return qobject_cast<const QRadioButton*>(w); }

const KeptKeys kKeptKeys[] = {
    // The caret, word moves (Ctrl) and selections (Shift). Up and Down too:
    // a stray arrow while typing must not retune the piece.
    {IsTextLine, {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down},
     Qt::ShiftModifier | Qt::ControlModifier},
    // Walking a combo box's entries or stepping a spin box.
    {IsSteppedList, {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End}, {}},
    {IsTextArea,
     {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp,
      Qt::Key_PageDown},
     Qt::ShiftModifier | Qt::ControlModifier},
    // The arrows move between the options of a group.
    {IsOptionButton, {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}, {}},
};

bool KeptByControl(const QWidget* focus, Qt::KeyboardModifiers mods, int key) {
  for (const KeptKeys& row : kKeptKeys) {
    if ((mods & ~row.modifiers) || !row.is(focus)) continue;
    if (std::find(row.keys.begin(), row.keys.end(), key) != row.keys.end()) return true;
  }
  return false;
}

// Whether a modal window keeps this window from taking input: an
// application-modal one always does; a window-modal one blocks the window
// it was opened for and that window's owners, and no other.
bool BlockedByModal(const QWidget* window) {
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (w->windowModality() == Qt::ApplicationModal) return true;
    if (w->windowModality() != Qt::WindowModal) continue;
    for (const QWidget* owner = w->parentWidget(); owner; owner = owner->parentWidget())
      if (owner->window() == window) return true;
  }
  return false;
}

// Return and the keypad's Enter are one key to a hotkey.
int Combined(QKeyCombination c) {
  if (c.key() == Qt::Key_Return) c = QKeyCombination(c.keyboardModifiers(), Qt::Key_Enter);
  return c.toCombined();
}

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

  void Add(QKeyCombination c, Hotkey* h) { keys_.insert(Combined(c), h); }
  void Remove(QKeyCombination c, Hotkey* h) { keys_.remove(Combined(c), h); }
  bool Owns(QKeyCombination c) const { return keys_.contains(Combined(c)); }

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
    if (key.modifiers() & Qt::MetaModifier) return nullptr;
    // The keypad's keys carry a modifier of their own; they count as the main ones.
    const Qt::KeyboardModifiers mods = key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    const int code = key.key();
    Hotkey* hotkey = keys_.value(Combined(QKeyCombination(mods, Qt::Key(code))), nullptr);
    if (!hotkey || !Free(*hotkey) || FocusKeeps(mods, code)) return nullptr;
    return hotkey;
  }

  // An open menu or list walks with the keys, a modal dialog in front types
  // with them (and its buttons' access letters are Alt keys), and a command
  // must not run in a window that waits for its own dialog. A dialog modal
  // to another window leaves this one free.
  static bool Free(const Hotkey& hotkey) {
    if (QApplication::activePopupWidget()) return false;
    const QWidget* active = QApplication::activeWindow();
    if (active && active->windowModality() != Qt::NonModal) return false;
    const auto* owner = qobject_cast<const QWidget*>(hotkey.parent());
    return !BlockedByModal(owner ? owner->window() : nullptr);
  }

  static bool FocusKeeps(Qt::KeyboardModifiers mods, int code) {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    // Walking the menu titles after Alt. A bar that only kept the focus
    // after its menus closed keeps no keys.
    if (const auto* bar = qobject_cast<const QMenuBar*>(focus)) return bar->activeAction() != nullptr;
    return KeptByControl(focus, mods, code);
  }

  // One owner a combination; while a second main window lives (tests), the
  // newest hotkey of a combination answers.
  QMultiHash<int, Hotkey*> keys_;
};

}  // namespace

Hotkey::Hotkey(QKeyCombination keys, QObject* parent) : QObject(parent), combination_(keys) {
  HotkeyDispatcher::Get().Add(combination_, this);
}

Hotkey::~Hotkey() { HotkeyDispatcher::Get().Remove(combination_, this); }

bool Hotkey::Owns(const QKeySequence& sequence) {
  return sequence.count() == 1 && HotkeyDispatcher::Get().Owns(sequence[0]);
}
