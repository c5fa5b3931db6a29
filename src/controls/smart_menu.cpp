#include "controls/smart_menu.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "controls/hotkey.h"

namespace {

// Lights the title that a keyboard walk stands on the way an open menu's
// title is lit. Some styles light a title only while its menu is open, and
// a walk after a bare Alt would then show nothing but the access letters
// while the arrows quietly went to the bar.
class LitWalkStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // The bar holds the focus only while the keyboard walks its titles.
    if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget && widget->hasFocus()) {
      QStyleOptionMenuItem lit = *item;
      lit.state |= State_Sunken;
      QProxyStyle::drawControl(element, &lit, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

// Sees every mouse press of the program before the control under it does,
// also a press on a control that takes no focus or is disabled.
class PressWatch : public QObject {
 public:
  PressWatch(QObject* parent, std::function<void(QObject*, QMouseEvent*)> pressed)
      : QObject(parent), pressed_(std::move(pressed)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) pressed_(watched, static_cast<QMouseEvent*>(event));
    return false;
  }

 private:
  std::function<void(QObject*, QMouseEvent*)> pressed_;
};

class MenuKeyboardReturn : public QObject {
 public:
  explicit MenuKeyboardReturn(QMenuBar* bar) : QObject(bar), bar_(bar) {
    bar->installEventFilter(this);
    const QList<QAction*> titles = bar->actions();
    for (QAction* title : titles) watch(title->menu());
    // The bar takes the focus for keyboard walks; remember whose it was.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
      if (now == bar_ && old && old != bar_ && old->window() == bar_->window()) before_ = old;
    });
    // A click anywhere else in the window ends a walk of the titles: the
    // user is back at the controls, and so are the keys. The window sees
    // the press first, wherever it lands.
    new PressWatch(this, [this](QObject* receiver, QMouseEvent* press) {
      if (!bar_->hasFocus() || QApplication::activePopupWidget() || receiver != bar_->window()->windowHandle())
        return;
      if (!bar_->rect().contains(bar_->mapFrom(bar_->window(), press->position().toPoint()))) giveBack();
    });
    auto* style = new LitWalkStyle(QStyleFactory::create(bar->style()->name()));
    style->setParent(bar);
    bar->setStyle(style);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == bar_) {
      if (event->type() == QEvent::ActionAdded) watch(static_cast<QActionEvent*>(event)->action()->menu());
      // A key for a bar that holds the focus with nothing lit and no menu
      // open: the menus have closed, so the key is the window's.
      if (event->type() == QEvent::ShortcutOverride && bar_->hasFocus() && !bar_->activeAction() &&
          !QApplication::activePopupWidget())
        giveBack();
      return false;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
      // Closing the menu tells the bar to light no title.
      static_cast<QWidget*>(watched)->close();
      giveBack();
      return true;
    }
    return false;
  }

 private:
  void watch(QMenu* menu) {
    if (menu) menu->installEventFilter(this);
  }

  void giveBack() {
    if (!bar_->hasFocus()) return;
    QWidget* back = before_;
    before_ = nullptr;
    // Losing the focus ends the bar's keyboard walk.
    if (back && back->isVisible() && back->isEnabled() && back->window() == bar_->window() &&
        back->focusPolicy() != Qt::NoFocus)
      back->setFocus(Qt::MenuBarFocusReason);
    else
      bar_->clearFocus();
  }

  QMenuBar* bar_;
  QPointer<QWidget> before_;
};

// "Ctrl+L", "Alt+Enter", "Page Up": Qt's names, but with the page keys
// spelled out, where Qt abbreviates them.
QString ShortcutText(const QKeySequence& shortcut) {
  QString text = shortcut.toString(QKeySequence::PortableText);
  text.replace(QLatin1String("PgUp"), QLatin1String("Page Up"));
  text.replace(QLatin1String("PgDown"), QLatin1String("Page Down"));
  return text;
}

}  // namespace

void HandKeyboardBackAfterMenus(QMenuBar* bar) { new MenuKeyboardReturn(bar); }

SmartMenu::SmartMenu(QWidget* parent) : QMenuBar(parent) {
  setNativeMenuBar(false);
  HandKeyboardBackAfterMenus(this);
}

bool SmartMenu::KeyOwnedElsewhere(const QKeySequence& sequence) const {
  if (Hotkey::Owns(sequence)) return true;
  const QList<QAction*> actions = window()->findChildren<QAction*>();
  for (const QAction* a : actions)
    if (a->shortcuts().contains(sequence)) return true;
  return false;
}

int SmartMenu::Add(const QString& parentKey, const QString& key, int type, const QString& caption,
                   const QPixmap& picture, const QKeySequence& shortcut) {
  Item item;
  item.id = items_.isEmpty() ? 1 : items_.last().id + 1;
  item.parentKey = parentKey;
  item.key = key;
  item.type = type;
  item.caption = caption;
  item.shortcut = shortcut;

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
      if (!shortcut.isEmpty() && !KeyOwnedElsewhere(shortcut)) {
        item.action->setShortcut(shortcut);
        item.liveShortcut = true;
      } else if (!shortcut.isEmpty()) {
        // Shown like a shortcut, but the key stays with its owner.
        item.action->setText(caption + QLatin1Char('\t') + ShortcutText(shortcut));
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
