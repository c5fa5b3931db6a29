#include "controls/smart_menu.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QShortcut>
#include <algorithm>

#include "controls/hotkey.h"

HotkeyAwareMenuBar::HotkeyAwareMenuBar(QWidget* parent) : QMenuBar(parent) { setNativeMenuBar(false); }

bool HotkeyAwareMenuBar::event(QEvent* event) {
  const bool handled = QMenuBar::event(event);
  switch (event->type()) {
    case QEvent::Paint:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::Timer:
    case QEvent::UpdateRequest:
      break;
    default:
      // QMenuBar grabs its titles' access keys anew whenever it lays itself
      // out (on show, resize, font or action changes, also from queued calls),
      // and every such layout runs inside one of its events.
      yieldTakenAccessKeys();
  }
  return handled;
}

void HotkeyAwareMenuBar::yieldTakenAccessKeys() {
  // QMenuBar keeps the ids of its access-key grabs to itself. A new grab's id
  // lies further from 0 than every earlier one (Qt counts widget grabs
  // downwards from -1), and the bar grabs one id per title, in title order, as
  // the last thing of a layout; a probe grab right after the event therefore
  // tells where that block ends. Ids not newer than the previous probe cannot
  // belong to a new block.
  const int probe = grabShortcut(QKeySequence(QKeyCombination(
      Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_F35)));
  if (probe == 0) return;
  releaseShortcut(probe);
  const int away = probe < 0 ? -1 : 1;
  const QList<QAction*> titles = actions();
  const int count = int(titles.size());
  for (int i = 0; i < count; ++i) {
    const int id = probe - away * (count - i);
    if (lastProbe_ != 0 && away * id <= away * lastProbe_) continue;
    const QKeySequence accessKey = QKeySequence::mnemonic(titles[i]->text());
    // An id that is not this bar's is left alone by Qt: the owner must match.
    if (!accessKey.isEmpty() && KeyOwnedElsewhere(accessKey)) setShortcutEnabled(id, false);
  }
  lastProbe_ = probe;
}

SmartMenu::SmartMenu(QWidget* parent) : HotkeyAwareMenuBar(parent) {}

QKeySequence SmartMenu::Sequence(int shiftMask, int keyCode) {
  // Esc is the one key of the menu that no hotkey uses.
  const int key = keyCode == 27 ? int(Qt::Key_Escape) : Hotkey::QtKeyForVirtualKey(keyCode);
  if (key == 0) return {};
  Qt::KeyboardModifiers mods;
  if (shiftMask & MaskShift) mods |= Qt::ShiftModifier;
  if (shiftMask & MaskCtrl) mods |= Qt::ControlModifier;
  if (shiftMask & MaskAlt) mods |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}

QString SmartMenu::ShortcutText(int shiftMask, int keyCode) {
  if (keyCode == 0) return {};
  QString name;
  switch (keyCode) {
    case 8: name = QStringLiteral("Backspace"); break;
    case 13: name = QStringLiteral("Enter"); break;
    case 27: name = QStringLiteral("Esc"); break;
    case 32: name = QStringLiteral("Space"); break;
    case 33: name = QStringLiteral("Page Up"); break;
    case 34: name = QStringLiteral("Page Down"); break;
    case 35: name = QStringLiteral("End"); break;
    case 36: name = QStringLiteral("Home"); break;
    case 37: name = QStringLiteral("Left"); break;
    case 38: name = QStringLiteral("Up"); break;
    case 39: name = QStringLiteral("Right"); break;
    case 40: name = QStringLiteral("Down"); break;
    default:
      if (keyCode >= 112 && keyCode <= 135)
        name = QStringLiteral("F%1").arg(keyCode - 111);
      else if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))
        name = QString(QChar(keyCode));
      else
        return {};
  }
  QString text;
  if (shiftMask & MaskCtrl) text += QStringLiteral("Ctrl+");
  if (shiftMask & MaskShift) text += QStringLiteral("Shift+");
  if (shiftMask & MaskAlt) text += QStringLiteral("Alt+");
  return text + name;
}

bool HotkeyAwareMenuBar::KeyOwnedElsewhere(const QKeySequence& sequence) const {
  const QWidget* own = window();
  const QWidgetList tops = QApplication::topLevelWidgets();
  for (const QWidget* top : tops) {
    const QList<QShortcut*> shortcuts = top->findChildren<QShortcut*>();
    for (const QShortcut* s : shortcuts) {
      if (!s->isEnabled() || s->key() != sequence) continue;
      // An application-wide shortcut competes from any window, a window
      // shortcut only within ours.
      if (s->context() == Qt::ApplicationShortcut || top == own) return true;
    }
    if (top != own) continue;
    const QList<QAction*> actions = top->findChildren<QAction*>();
    for (const QAction* a : actions)
      if (a->shortcuts().contains(sequence)) return true;
  }
  return false;
}

int SmartMenu::Add(const QString& parentKey, const QString& key, int type, const QString& caption,
                   const QPixmap& picture, int shiftMask, int keyCode) {
  Item item;
  item.id = items_.isEmpty() ? 1 : items_.last().id + 1;
  item.parentKey = parentKey;
  item.key = key;
  item.type = type;
  item.caption = caption;
  item.shiftMask = shiftMask;
  item.keyCode = keyCode;

  if (parentKey.isEmpty()) {
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(key);
    menu->setFont(font());
    item.action = addMenu(menu);
    if (!key.isEmpty()) menus_.insert(key, menu);
    fitWidth();
  } else {
    QMenu* menu = menus_.value(parentKey, nullptr);
    if (!menu) return 0;
    if (type == TypeSeparator) {
      item.action = menu->addSeparator();
    } else {
      item.action = menu->addAction(caption);
      if (!picture.isNull()) item.action->setIcon(QIcon(picture));
      const QKeySequence sequence = Sequence(shiftMask, keyCode);
      if (!sequence.isEmpty() && !KeyOwnedElsewhere(sequence)) {
        item.action->setShortcut(sequence);
        item.liveShortcut = true;
      } else if (keyCode != 0) {
        // Shown like a shortcut, but the key stays with its owner.
        item.action->setText(caption + QLatin1Char('\t') + ShortcutText(shiftMask, keyCode));
      }
    }
    item.action->setObjectName(key);
    const int id = item.id;
    connect(item.action, &QAction::triggered, this, [this, id] { Q_EMIT ItemClicked(id); });
  }
  items_.append(item);
  return item.id;
}

QString SmartMenu::Key(int id) const {
  for (const Item& item : items_)
    if (item.id == id) return item.key;
  return {};
}

const SmartMenu::Item* SmartMenu::Find(const QString& key) const {
  if (key.isEmpty()) return nullptr;
  for (const Item& item : items_)
    if (item.key == key) return &item;
  return nullptr;
}

void SmartMenu::changeEvent(QEvent* event) {
  // The drop-down menus are windows of their own and do not inherit the bar's font.
  if (event->type() == QEvent::FontChange)
    for (QMenu* menu : std::as_const(menus_)) menu->setFont(font());
  QMenuBar::changeEvent(event);
  if (event->type() == QEvent::FontChange) fitWidth();
}

void SmartMenu::fitWidth() {
  // Placed at a designed size that holds the first title only; grow so that
  // every top-level menu shows on the bar rather than behind an overflow arrow.
  const int wanted = sizeHint().width();
  if (wanted > width()) resize(wanted, height());
}
