#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMenuBar>
#include <QPixmap>
#include <QString>

class QAction;
class QMenu;

// Gives the keyboard back to the window when the bar's menus close. Esc
// closes the whole menu, also one opened with the mouse, rather than
// leaving its title lit for the arrows to walk; and a bar left holding the
// focus after its menus closed returns it to the control that had it, or
// to the window. Otherwise the arrows, Home, End and every other key would
// stay with a menu bar that shows nothing, and the hotkeys would seem dead.
// A bare Alt lights a title for the arrows to walk, as in any menu bar; a
// click anywhere else in the window ends that walk.
void HandKeyboardBackAfterMenus(QMenuBar* bar);

// A menu bar whose entries are added one by one with a parent key, a key, a
// type, a caption, a picture and a shortcut; every entry gets an id, and a
// chosen entry is reported by id only (ItemClicked), so the owner looks its
// key up in the collection.
//
// Shortcuts: a key that some other shortcut of the program already owns (the
// hotkey controls) is shown as text beside the caption and never registered,
// because two owners of one key make Qt fire neither. A key nobody owns is
// registered on the item and really chooses it.
class SmartMenu : public QMenuBar {
  Q_OBJECT
 public:
  enum ItemType { TypeNormal = 0, TypeCommand = 1, TypeSeparator = 3 };

  struct Item {
    int id = 0;
    QString parentKey;  // empty for a top-level menu
    QString key;        // empty for a separator
    int type = TypeNormal;
    QString caption;
    QKeySequence shortcut;      // empty: none
    bool liveShortcut = false;  // registered with Qt, not only shown
    QAction* action = nullptr;
  };

  explicit SmartMenu(QWidget* parent = nullptr);

  // Adds an entry after the earlier entries of the same parent; an empty
  // parentKey makes a top-level menu. Gives the new entry's id, or 0 when the
  // parent is unknown (the entry is then not added).
  int Add(const QString& parentKey, const QString& key, int type, const QString& caption, const QPixmap& picture,
          const QKeySequence& shortcut);

  // The key of the entry with this id; empty for an unknown id or a separator.
  QString Key(int id) const;
  // The entries in the order they were added.
  const QList<Item>& Items() const { return items_; }

 Q_SIGNALS:
  void ItemClicked(int id);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Whether a hotkey, or another action of this window, already holds the key.
  bool KeyOwnedElsewhere(const QKeySequence& sequence) const;
  void fitWidth();

  QList<Item> items_;
  QHash<QString, QMenu*> menus_;
};
