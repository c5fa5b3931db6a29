// Both programs' menus: their items, what choosing an item does, and which
// keys reach the menu rather than the hotkeys.
#include <QAction>
#include <QApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QShortcut>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

#include "controls/hotkey.h"
#include "support/window_fixture.h"

namespace {

// --- the whole menu, in menu order ---------------------------------------

// A row of Tunevane's menu and, where it differs, TunevaneClassic's. A null
// classic field means "as in Tunevane"; TunevaneClassic shows no shortcut but F1.
struct MenuEntry {
  // Object name of the menu that holds the row, which matches ShownItem::parent.
  const char* parent;  // "" for a top-level menu
  const char* key;     // "" for a separator in Tunevane
  const char* caption; // "-" for a separator
  const char* shortcut;
  // Object name of the window button whose picture the item must show. It is null for titles and
  // separators, which show none.
  const char* picture;  // button whose picture Tunevane's item shows
  // Object name under Edition::Classic. For separators, which have an empty name in the other
  // edition, this is their only name.
  const char* classicKey = nullptr;
  // Caption under Edition::Classic, where it differs; the classic menu puts some shortcuts inside
  // the caption text with spaces.
  const char* classicCaption = nullptr;
};

// The 55 rows in exact menu order, each title before its items. Expected and
// PicturesOnlyInTunevane pair these rows by index with what Shown returns, so the order here must
// match the window's.
const MenuEntry kMenu[] = {
    {"", "mnuFile", "&File", "", nullptr},
    {"mnuFile", "mnuOpen", "&Open", "Alt+O", "tlbCmdOpen"},
    {"mnuFile", "mnuLoadExcerpt", "&Load excerpt", "Ctrl+L", "tlbCmdLoadExcerpt"},
    {"mnuFile", "mnuSaveExcerpt", "&Save excerpt", "Ctrl+S", "tlbCmdSaveExcerpt"},
    {"mnuFile", "", "-", "", nullptr, "sep1"},
    {"mnuFile", "mnuRewind", "5 seconds &back", "Alt+Left", "tlbCmdRewind", nullptr, "5 seconds & back"},
    {"mnuFile", "mnuPlay", "&Play", "Alt+P", "tlbCmdPlay"},
    {"mnuFile", "mnuPlayLoop", "Play &Loop", "Alt+L", "tlbCmdPlayLoop"},
    {"mnuFile", "mnuFForward", "5 seconds &forward", "Alt+Right", "tlbCmdFForward"},
    {"mnuFile", "mnuPause", "P&ause", "Alt+Space", "tlbCmdPause"},
    {"mnuFile", "mnuStop", "&Stop", "Alt+Backspace", "tlbCmdStop"},
    {"mnuFile", "mnuLoopWinFF", "&Loop window forward", "Shift+Right", "tlbCmdLoopWinForward"},
    {"mnuFile", "mnuLoopWinBack", "Loop window ba&ck", "Shift+Left", "tlbCmdLoopWinBack"},
    {"mnuFile", "", "-", "", nullptr, "sep2"},
    {"mnuFile", "mnuResetAll", "&Reset all changes", "Home", "cmdResetAll"},
    {"mnuFile", "", "-", "", nullptr, "sep3"},
    {"mnuFile", "mnuSnapshot", "&Snapshot", "Alt+S", "tlbCmdSnapshot"},
    {"mnuFile", "mnuSnapshotFolder", "Snapshot location and format", "", "tlbCmdSnapshotFolder"},
    {"mnuFile", "", "-", "", nullptr, "sep4"},
    {"mnuFile", "mnuExit", "&Exit", "Alt+F4", "cmdExit"},
    {"", "mnuView", "&View", "", nullptr},
    {"mnuView", "mnuFullScreen", "&Toggle Full screen-Window view", "Alt+Enter", "tlbCmdResize", nullptr,
     "&Full screen                              Alt+Enter/DblClick"},
    {"mnuView", "mnuWindowed", "In &window", "Esc", "tlbCmdWindowed", "mnuWindowedVideo",
     "&Window view                          Esc"},
    {"", "mnuTempo", "&Tempo", "", nullptr},
    {"mnuTempo", "mnuTempo10Up", "&10% Up", "Right", "cmdRate10Up"},
    {"mnuTempo", "mnuTempo1Up", "&1% Up", "Ctrl+Right", "cmdRate1Up"},
    {"mnuTempo", "mnuTempoReset", "&Reset", "Alt+Home", "cmdRateReset"},
    {"mnuTempo", "mnuTempo1Down", "&1% Down", "Ctrl+Left", "cmdRate1Down"},
    {"mnuTempo", "mnuTempo10Down", "&10% Down", "Left", "cmdRate10Down"},
    {"", "mnuPitch", "&Pitch", "", nullptr},
    {"mnuPitch", "mnuPitch10Up", "Semitone Up", "Ctrl+Up", "cmdRate10Up"},
    {"mnuPitch", "mnuPitch1Up", "2 Cents Up", "Alt+Up", "cmdRate1Up"},
    {"mnuPitch", "mnuPitchReset", "&Reset", "End", "cmdRateReset"},
    {"mnuPitch", "mnuPitch1Down", "2 Cents Down", "Alt+Down", "cmdRate1Down"},
    {"mnuPitch", "mnuPitch10Down", "Semitone Down", "Ctrl+Down", "cmdRate10Down"},
    {"mnuPitch", "", "-", "", nullptr, "sep5"},
    {"mnuPitch", "mnuPitchSemi12Up", "&Octave Up", "Shift+Up", "cmdRate10Up"},
    {"mnuPitch", "mnuPitchSemi1Up", "&Semitone Up", "Up", "cmdRate1Up"},
    {"mnuPitch", "mnuPitchSemiReset", "&Reset", "End", "cmdRateReset"},
    {"mnuPitch", "mnuPitchSemi1Down", "&Semitone Down", "Down", "cmdRate1Down"},
    {"mnuPitch", "mnuPitchSemi12Down", "Octave Down", "Shift+Down", "cmdRate10Down"},
    {"", "mnuTempoPitch", "Tempo &and pitch", "", nullptr},
    {"mnuTempoPitch", "mnuTempoPitch10Up", "&10% Up", "Page Up", "cmdRate10Up"},
    {"mnuTempoPitch", "mnuTempoPitch1Up", "&1% Up", "Ctrl+Page Up", "cmdRate1Up"},
    {"mnuTempoPitch", "mnuTempoPitchReset", "&Reset", "Ctrl+Home", "cmdRateReset"},
    {"mnuTempoPitch", "mnuTempoPitch1Down", "&1% Down", "Ctrl+Page Down", "cmdRate1Down"},
    {"mnuTempoPitch", "mnuTempoPitch10Down", "&10% Down", "Page Down", "cmdRate10Down"},
    {"", "mnuTools", "T&ools", "", nullptr, nullptr, "&Tools"},
    {"mnuTools", "mnuSpeedCalc", "&Movie duration calculator", "Ctrl+D", "cmdMovieSpeedCalc"},
    {"mnuTools", "mnuTransposeCalc", "&Transpose calculator", "Ctrl+T", "cmdKeyCalc"},
    {"", "keyHelp", "&Help", "", nullptr},
    {"keyHelp", "mnuContents", "&Contents...", "F1", "cmdHelp"},
    {"keyHelp", "", "-", "", nullptr, "sep6"},
    {"keyHelp", "mnuOnlineSupport", "&Support online", "", "cmdOnlineSupport"},
    {"keyHelp", "mnuAbout", "&About Tunevane...", "", "cmdAbout"},
};

// One row as the user sees it. The action pointer is kept so tests can trigger the item, but ==
// ignores it.
struct ShownItem {
  QString parent, key, caption, shortcut;
  QAction* action = nullptr;
  bool operator==(const ShownItem& o) const {
    return parent == o.parent && key == o.key && caption == o.caption && shortcut == o.shortcut;
  }
};

// Lets gtest print a mismatched row field by field instead of as raw bytes.
void PrintTo(const ShownItem& i, std::ostream* os) {
  *os << "{" << i.parent.toStdString() << ", " << i.key.toStdString() << ", \"" << i.caption.toStdString()
      << "\", " << i.shortcut.toStdString() << "}";
}

// What the user sees on a bar: every menu title and item, the shortcut
// either registered with Qt or written after a tab.
QList<ShownItem> Shown(QMenuBar* bar) {
  QList<ShownItem> out;
  const QList<QAction*> titles = bar->actions();
  for (QAction* title : titles) {
    QMenu* menu = title->menu();
    if (!menu) continue;
    // A title row has an empty parent, matching the "" parent of MenuEntry titles.
    out.append({QString(), menu->objectName(), menu->title(), QString(), title});
    const QList<QAction*> items = menu->actions();
    for (QAction* a : items) {
      if (a->isSeparator()) {
        // A separator reads as "-" under its object name, which is empty where the edition leaves
        // it unnamed.
        out.append({menu->objectName(), a->objectName(), QStringLiteral("-"), QString(), a});
        continue;
      }
      QString caption = a->text();
      QString shortcut = a->shortcut().toString(QKeySequence::PortableText);
      const qsizetype tab = caption.indexOf(QLatin1Char('\t'));
      if (tab >= 0) {
        // The text after a tab becomes the shown shortcut. An item that also has a key registered
        // is reported as a failure.
        EXPECT_TRUE(shortcut.isEmpty()) << "a key both shown as text and registered: " << caption.toStdString();
        shortcut = caption.mid(tab + 1);
        caption.truncate(tab);
      }
      out.append({menu->objectName(), a->objectName(), caption, shortcut, a});
    }
  }
  return out;
}

// Builds the rows Shown should give for an edition. Classic fields override when they are set, and
// Edition::Classic keeps no shortcut except F1.
QList<ShownItem> Expected(Edition edition) {
  QList<ShownItem> out;
  const bool classic = edition == Edition::Classic;
  for (const MenuEntry& e : kMenu) {
    ShownItem i;
    i.parent = QString::fromUtf8(e.parent);
    i.key = QString::fromUtf8(classic && e.classicKey ? e.classicKey : e.key);
    i.caption = QString::fromUtf8(classic && e.classicCaption ? e.classicCaption : e.caption);
    i.shortcut = QString::fromUtf8(e.shortcut);
    // For example, mnuOpen under Edition::Classic keeps its key and caption but loses "Alt+O",
    // while mnuContents keeps "F1".
    if (classic && i.shortcut != QLatin1String("F1")) i.shortcut.clear();
    out.append(i);
  }
  return out;
}

QMenuBar* Bar(frmMain* w) {
  // Edition::Tunevane draws its menu with SmartMenuXP1, cast here to the QMenuBar it derives from.
  // The other edition uses the window's standard menu bar.
  return w->edition() == Edition::Tunevane ? static_cast<QMenuBar*>(w->SmartMenuXP1) : w->menuBar();
}

// A loaded window whose menu items are found by key.
struct Loaded : LoadedWindow {
  using LoadedWindow::LoadedWindow;
  QAction* item(const QString& key) {
    for (const ShownItem& i : Shown(Bar(window.get())))
      if (i.key == key && !key.isEmpty()) return i.action;
    // Reports the missing key as a test failure and returns null.
    ADD_FAILURE() << "no menu item " << key.toStdString();
    return nullptr;
  }
};

class MenuOfEdition : public ::testing::TestWithParam<Edition> {};

// Compares every row, then counts titles and separators, so a missing item and an extra one cannot
// cancel out.
TEST_P(MenuOfEdition, ShowsEveryItemInOrderWithCaptionAndShortcut) {
  Loaded h(GetParam());
  const QList<ShownItem> shown = Shown(Bar(h.window.get()));
  const QList<ShownItem> expected = Expected(GetParam());
  // Compares sizes first, so the row loop cannot index past either list.
  ASSERT_EQ(shown.size(), expected.size());
  for (qsizetype i = 0; i < expected.size(); ++i) EXPECT_EQ(shown[i], expected[i]) << "row " << i;
  // 7 menus, 42 commands, 6 separators.
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const ShownItem& s) { return s.parent.isEmpty(); }), 7);
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const ShownItem& s) { return s.caption == QLatin1String("-"); }),
            6);
}

TEST_P(MenuOfEdition, PicturesOnlyInTunevane) {
  Loaded h(GetParam());
  const QList<ShownItem> shown = Shown(Bar(h.window.get()));
  // Rows of shown and kMenu correspond by index, which the previous test checks in full.
  ASSERT_EQ(shown.size(), std::size(kMenu));
  for (size_t i = 0; i < std::size(kMenu); ++i) {
    const QIcon icon = shown[qsizetype(i)].action->icon();
    // Edition::Classic shows no icons at all, and titles and separators have no picture in either
    // edition.
    if (GetParam() == Edition::Classic || !kMenu[i].picture) {
      EXPECT_TRUE(icon.isNull()) << kMenu[i].key;
      continue;
    }
    const QPixmap& picture = h.window->button(QLatin1String(kMenu[i].picture))->picture();
    ASSERT_FALSE(picture.isNull());
    // The icon is taken at the picture's own device-independent size so it is not rescaled, and
    // both sides are converted to ARGB32 so their formats compare equal.
    EXPECT_EQ(icon.pixmap(picture.deviceIndependentSize().toSize()).toImage().convertToFormat(QImage::Format_ARGB32),
              picture.toImage().convertToFormat(QImage::Format_ARGB32))
        << kMenu[i].key << " should show " << kMenu[i].picture;
  }
}

// Every MenuOfEdition test runs once for each edition.
INSTANTIATE_TEST_SUITE_P(Both, MenuOfEdition, ::testing::Values(Edition::Tunevane, Edition::Classic));

TEST(SmartMenu, FontAfterBuildIsMsSansSerif8) {
  Loaded h(Edition::Tunevane);
  EXPECT_EQ(h.window->SmartMenuXP1->font().family(), QStringLiteral("Ms Sans Serif"));
  EXPECT_EQ(h.window->SmartMenuXP1->font().pointSize(), 8);
}

TEST(SmartMenu, ReportsIdsWhoseKeyTheCollectionGives) {
  Loaded h(Edition::Tunevane);
  SmartMenu* bar = h.window->SmartMenuXP1;
  QList<int> reported;
  // ItemClicked carries a numeric id, and Key maps it back to the item's object name.
  QObject::connect(bar, &SmartMenu::ItemClicked, [&](int id) { reported << id; });
  h.item(QStringLiteral("mnuStop"))->trigger();
  ASSERT_EQ(reported.size(), 1);
  EXPECT_EQ(bar->Key(reported[0]), QStringLiteral("mnuStop"));
  // Ids 0 and 100000 name no item and give an empty key.
  EXPECT_EQ(bar->Key(0), QString());
  EXPECT_EQ(bar->Key(100000), QString());
  // Adding under an unknown parent key returns 0, the same id that names no item.
  EXPECT_EQ(bar->Add(QStringLiteral("noSuchMenu"), QStringLiteral("x"), 0, QStringLiteral("x"), {}, {}), 0);
}

// --- choosing items --------------------------------------------------------

// Everything a command can change that the tests can see.
QString Observe(WindowHarness& h) {
  frmMain* w = h.window.get();
  // Starts with the player calls the fake has recorded since the previous take().
  QStringList s = h.player->take();
  s << QStringLiteral("sliders %1 %2 %3 %4 | %5 %6 %7")
           .arg(w->sldTempo->value())
           .arg(w->sldPitchSemi->value())
           .arg(w->sldPitchGrad->value())
           .arg(w->sldSpeed->value())
           .arg(w->sldPosition->value())
           .arg(w->sldBegin->value())
           .arg(w->sldEnd->value());
  s << QStringLiteral("looping %1 paused %2 marks %3").arg(w->looping).arg(w->paused).arg(w->lstMark->count());
  s << QStringLiteral("labels %1 %2 %3 %4").arg(w->lblTempo->text(), w->lblPitchSemi->text(), w->lblPitchGrade->text(),
                                                w->lblRate->text());
  // Documents opened through the fake shell and dialogs it showed are cleared after reading. Each
  // Observe therefore reports only what happened since the previous one.
  s << h.fake.shell.opened;
  h.fake.shell.opened.clear();
  for (const auto& d : h.fake.dialogs.shown) s << QStringLiteral("dialog %1").arg(int(d.mode));
  h.fake.dialogs.shown.clear();
  // One line per aspect, so the joined text compares equal only when every aspect matches.
  return s.join(QLatin1Char('\n'));
}

// A video open, the loop window and every setting slider away from its rest.
void Prepare(Loaded& h) {
  frmMain* w = h.window.get();
  h.OpenVideo(QStringLiteral("/v/etude.mp4"), 100);
  h.player->position = 40;
  // A loop window from 20 to 60 around position 40 leaves commands room to move in either
  // direction.
  w->sldBegin->setValue(20);
  w->sldEnd->setValue(60);
  w->sldTempo->setValue(5);
  w->sldPitchSemi->setValue(3);
  w->sldSpeed->setValue(120);
  // Throws away the effects of preparing, so a test observes only the command it runs.
  Observe(h);
}

struct SameAsButton {
  const char* key;
  const char* button;
};

// Runs each sampled menu item against its button in both editions.
class ItemRunsButtonCommand : public ::testing::TestWithParam<std::tuple<Edition, SameAsButton>> {};

// The menu item and the button of one command leave two identical windows in the same state.
TEST_P(ItemRunsButtonCommand, SameEffectAsTheButton) {
  const auto& [edition, c] = GetParam();
  // Two windows prepared alike, so neither command can affect the other's result.
  Loaded byMenu(edition), byButton(edition);
  Prepare(byMenu);
  Prepare(byButton);
  byMenu.item(QLatin1String(c.key))->trigger();
  // Click() is emitted directly, which runs whatever the button has connected to it without any
  // mouse events.
  Q_EMIT byButton.window->button(QLatin1String(c.button))->Click();
  const QString menuEffect = Observe(byMenu);
  EXPECT_EQ(menuEffect, Observe(byButton));
  // Guard against a sample whose command changes nothing visible here.
  Prepare(byButton);
  // Preparing again brings byButton back to the prepared state. If the command's effect matched
  // that state, the sample would prove nothing.
  EXPECT_NE(menuEffect, Observe(byButton)) << c.key << " showed no effect";
}

INSTANTIATE_TEST_SUITE_P(
    Sample, ItemRunsButtonCommand,
    ::testing::Combine(::testing::Values(Edition::Tunevane, Edition::Classic),
                       ::testing::Values(SameAsButton{"mnuOpen", "tlbCmdOpen"}, SameAsButton{"mnuPlayLoop", "cmdPlayLoop"},
                                         SameAsButton{"mnuStop", "cmdStop"}, SameAsButton{"mnuRewind", "cmdRewind"},
                                         SameAsButton{"mnuLoopWinFF", "cmdLoopWinForward"},
                                         SameAsButton{"mnuResetAll", "cmdResetAll"},
                                         SameAsButton{"mnuSaveExcerpt", "tlbCmdSaveExcerpt"},
                                         SameAsButton{"mnuFullScreen", "tlbCmdResize"},
                                         SameAsButton{"mnuTempo1Up", "cmdTempo1Up"},
                                         SameAsButton{"mnuTempo10Down", "cmdTempo10Down"},
                                         SameAsButton{"mnuPitch10Up", "cmdPitch10UpGrad"},
                                         SameAsButton{"mnuPitch1Down", "cmdPitch1DownGrad"},
                                         SameAsButton{"mnuPitchSemi12Down", "cmdPitch12DownSemi"},
                                         SameAsButton{"mnuTempoPitch10Up", "cmdRate10Up"},
                                         SameAsButton{"mnuTempoPitchReset", "cmdRateReset"},
                                         SameAsButton{"mnuContents", "cmdHelp"})),
    [](const auto& info) {
      // Prefixing the edition keeps the gtest names unique, because each key appears once per
      // edition.
      return std::string(std::get<0>(info.param) == Edition::Tunevane ? "Tunevane_" : "Classic_") +
             std::get<1>(info.param).key;
    });

// One pitch-reset item in one edition, with the two pitch sliders before and after it is
// triggered.
struct PitchResetCase {
  const char* name;
  Edition edition;
  const char* key;
  int semi, grad;            // before
  int semiAfter, gradAfter;  // after
  bool pitchSent;            // the player heard "SetPitch 0"
};

class PitchReset : public ::testing::TestWithParam<PitchResetCase> {};

TEST_P(PitchReset, ClearsWhatItsEditionSays) {
  const PitchResetCase& c = GetParam();
  Loaded h(c.edition);
  frmMain* w = h.window.get();
  w->sldPitchSemi->setValue(c.semi);
  w->sldPitchGrad->setValue(c.grad);
  // Drops the calls made by the slider changes, so only the reset's own SetPitch is looked for.
  h.player->take();
  h.item(QLatin1String(c.key))->trigger();
  EXPECT_EQ(w->sldPitchSemi->value(), c.semiAfter);
  EXPECT_EQ(w->sldPitchGrad->value(), c.gradAfter);
  EXPECT_EQ(h.player->take().contains(QStringLiteral("SetPitch 0")), c.pitchSent);
}

// Short aliases keep each case in the table below on one line.
constexpr Edition T = Edition::Tunevane, K = Edition::Classic;
// The editions differ only on mnuPitchReset with semitones set: Edition::Classic leaves them and
// sends no SetPitch. Both editions clear the gradual slider with it, and in both mnuPitchSemiReset
// clears semitones only.
INSTANTIATE_TEST_SUITE_P(
    Editions, PitchReset,
    ::testing::Values(PitchResetCase{"Tunevane_first_clears_semitones", T, "mnuPitchReset", 3, 0, 0, 0, true},
                      PitchResetCase{"Classic_first_leaves_semitones", K, "mnuPitchReset", 3, 0, 3, 0, false},
                      PitchResetCase{"Tunevane_first_clears_gradual", T, "mnuPitchReset", 0, 25, 0, 0, true},
                      PitchResetCase{"Classic_first_clears_gradual", K, "mnuPitchReset", 0, 25, 0, 0, true},
                      PitchResetCase{"Tunevane_second_clears_semitones", T, "mnuPitchSemiReset", 3, 0, 0, 0, true},
                      PitchResetCase{"Classic_second_clears_semitones", K, "mnuPitchSemiReset", 3, 0, 0, 0, true},
                      PitchResetCase{"Tunevane_second_leaves_gradual", T, "mnuPitchSemiReset", 0, 25, 0, 25, false},
                      PitchResetCase{"Classic_second_leaves_gradual", K, "mnuPitchSemiReset", 0, 25, 0, 25, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(MenuOfEdition, WindowViewItemDoesNothingAlsoInFullScreen) {
  Loaded h(GetParam());
  Prepare(h);
  // Enters full screen through the window's own command, confirmed by the single player call it
  // makes.
  h.window->FullScreenCommand();
  ASSERT_EQ(h.player->take(), Q({"SetFullScreen 1"}));
  const QString before = Observe(h);
  // The item's key differs by edition; under Edition::Classic it is mnuWindowedVideo.
  h.item(QLatin1String(GetParam() == Edition::Tunevane ? "mnuWindowed" : "mnuWindowedVideo"))->trigger();
  EXPECT_EQ(Observe(h), before) << "no player call, nothing changed";
}

TEST(SmartMenu, TitlesSeparatorsAndUnknownIdsRunNothing) {
  Loaded h(Edition::Tunevane);
  Prepare(h);
  frmMain* w = h.window.get();
  w->show();
  const QString before = Observe(h);
  // 0, -1 and 100000 match no item; the menu's titles and separators are added below.
  QList<int> ids{0, -1, 100000};
  for (const SmartMenu::Item& i : w->SmartMenuXP1->Items())
    if (i.parentKey.isEmpty() || i.type == SmartMenu::TypeSeparator) ids << i.id;
  // 3 unmatched ids, plus the 7 titles and 6 separators that kMenu has.
  EXPECT_EQ(ids.size(), 3 + 7 + 6);
  // Calls the click handler directly with each id, bypassing the menu.
  for (int id : ids) w->SmartMenuXP1_ItemClicked(id);
  EXPECT_EQ(Observe(h), before);
  // The window staying visible shows that no id reached the exit command.
  EXPECT_TRUE(w->isVisible());
}

TEST_P(MenuOfEdition, ExitClosesTheWindowLikeItsCloseBox) {
  Loaded h(GetParam());
  h.window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window.get()));
  h.player->take();
  h.item(QStringLiteral("mnuExit"))->trigger();
  EXPECT_FALSE(h.window->isVisible());
  // CloseMedia is the only player call closing the window makes.
  EXPECT_EQ(h.player->take(), Q({"CloseMedia"}));
}

// --- keys ------------------------------------------------------------------

// Collects Qt's complaints about keys with two owners while a test runs.
struct AmbiguityWatch {
  // Static because a Qt message handler is a plain function pointer with no object to keep state
  // in.
  static inline QStringList seen;
  static void handler(QtMsgType, const QMessageLogContext&, const QString& msg) {
    // "mbiguous" matches both "Ambiguous" and "ambiguous".
    if (msg.contains(QLatin1String("mbiguous"))) seen << msg;
  }
  QtMessageHandler previous;
  // Qt names ambiguous keys only on its shortcut map's debug channel.
  AmbiguityWatch() : previous(qInstallMessageHandler(handler)) {
    seen.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.shortcutmap.debug=true"));
  }
  ~AmbiguityWatch() {
    // Empty rules undo the debug filter switched on by the constructor.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
  }
};

struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers mods;
  bool inTunevane, inClassic;  // whether the key does its thing in each program
  // The key's visible effect. A key also counts as acting when it opens a new top-level window,
  // which is the only sign kNothingElse cases give.
  std::function<bool(Loaded&)> happened;
};

// True when the fake dialogs have shown any dialog of this mode since they were last cleared.
bool DialogShown(Loaded& h, DialogMode mode) {
  for (const auto& d : h.fake.dialogs.shown)
    if (d.mode == mode) return true;
  return false;
}

// Counts visible top-level widgets other than the main window, such as calculators or dialogs a
// key opened.
int VisibleOtherWindows(frmMain* w) {
  int n = 0;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t != w && t->isVisible()) ++n;
  return n;
}

// Prints only the case name; the std::function member cannot be printed.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class MenuKey : public ::testing::TestWithParam<std::tuple<Edition, KeyCase>> {};

TEST_P(MenuKey, ReachesItsOneOwner) {
  const auto& [edition, c] = GetParam();
  Loaded h(edition);
  frmMain* w = h.window.get();
  // The key goes to the window handle, so the window must be shown and active for Qt's shortcut
  // map to route it.
  ASSERT_NO_FATAL_FAILURE(ShowActive(w));
  const int othersBefore = VisibleOtherWindows(w);
  AmbiguityWatch watch;
  QTest::keyClick(w->windowHandle(), c.key, c.mods);
  // Any ambiguity message means two owners competed for the key, even if one of them acted.
  EXPECT_TRUE(AmbiguityWatch::seen.isEmpty()) << AmbiguityWatch::seen.join(QLatin1Char('\n')).toStdString();
  // A key counts as acting if its check passes or it opened another window, and the outcome must
  // match what the edition expects.
  EXPECT_EQ(c.happened(h) || VisibleOtherWindows(w) > othersBefore,
            edition == Edition::Tunevane ? c.inTunevane : c.inClassic);
  // Closes every window the key opened, so later cases start from the same count.
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t != w) t->close();
}

// Used for keys whose only sign of acting is the new window counted in ReachesItsOneOwner.
const auto kNothingElse = [](Loaded&) { return false; };

// Under Edition::Classic only F1 and the keys the hotkeys own should act, in line with Expected
// keeping no other classic shortcut.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKey,
    ::testing::Combine(
        ::testing::Values(Edition::Tunevane, Edition::Classic),
        ::testing::Values(
            KeyCase{"CtrlL_load_excerpt", Qt::Key_L, Qt::ControlModifier, true, false,
                    [](Loaded& h) { return DialogShown(h, DialogMode::Open); }},
            KeyCase{"CtrlS_save_excerpt", Qt::Key_S, Qt::ControlModifier, true, false,
                    [](Loaded& h) { return DialogShown(h, DialogMode::Save); }},
            KeyCase{"F1_help", Qt::Key_F1, {}, true, true, [](Loaded& h) { return h.fake.shell.opened.size() == 1; }},
            KeyCase{"CtrlD_duration_calculator", Qt::Key_D, Qt::ControlModifier, true, false, kNothingElse},
            KeyCase{"CtrlT_transpose_calculator", Qt::Key_T, Qt::ControlModifier, true, false, kNothingElse},
            KeyCase{"AltUp_two_cents", Qt::Key_Up, Qt::AltModifier, true, false,
                    [](Loaded& h) { return h.window->sldPitchGrad->value() == 1; }},
            // Keys the hotkeys own, although the menu shows them too.
            KeyCase{"CtrlUp_hotkey_two_cents_not_a_semitone", Qt::Key_Up, Qt::ControlModifier, true, true,
                    [](Loaded& h) { return h.window->sldPitchGrad->value() == 1; }},
            KeyCase{"Up_semitone", Qt::Key_Up, {}, true, true,
                    [](Loaded& h) { return h.window->sldPitchSemi->value() == 1; }},
            KeyCase{"AltP_plays_not_the_pitch_menu", Qt::Key_P, Qt::AltModifier, true, true,
                    [](Loaded& h) { return h.player->take() == Q({"Play"}); }},
            KeyCase{"AltO_opens_not_the_tools_menu", Qt::Key_O, Qt::AltModifier, true, true,
                    [](Loaded& h) { return DialogShown(h, DialogMode::Open); }})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == Edition::Tunevane ? "Tunevane_" : "Classic_") +
             std::get<1>(info.param).name;
    });

TEST_P(MenuOfEdition, NoKeyHasTwoOwners) {
  Loaded h(GetParam());
  frmMain* w = h.window.get();
  // Maps each key, in portable text, to every object that would answer it: hotkeys, shortcuts and
  // menu actions alike.
  std::map<QString, QStringList> owners;
  for (Hotkey* k : w->findChildren<Hotkey*>())
    owners[k->sequence().toString(QKeySequence::PortableText)] << QStringLiteral("hotkey ") + k->objectName();
  for (QShortcut* s : w->findChildren<QShortcut*>())
    owners[s->key().toString(QKeySequence::PortableText)] << QStringLiteral("shortcut ") + s->objectName();
  // An action with several shortcuts is entered once under each of its keys.
  for (QAction* a : w->findChildren<QAction*>())
    for (const QKeySequence& k : a->shortcuts())
      owners[k.toString(QKeySequence::PortableText)] << QStringLiteral("item ") + a->objectName();
  // More than one entry on a key means competing owners, and the message names them all.
  for (const auto& [key, who] : owners) EXPECT_EQ(who.size(), 1) << key.toStdString() << ": " << who.join(QLatin1String(", ")).toStdString();
  // Every key Tunevane's menu only shows as text has its owner among the hotkeys.
  if (GetParam() != Edition::Tunevane) return;
  for (const SmartMenu::Item& i : w->SmartMenuXP1->Items()) {
    // Skips items with no key and those marked liveShortcut; every other item only shows its key
    // as text.
    if (i.shortcut.isEmpty() || i.liveShortcut) continue;
    const QString key = i.shortcut.toString(QKeySequence::PortableText);
    // std::map::count is 0 or 1, so this checks that some owner exists. The loop above has already
    // checked that there is only one.
    EXPECT_EQ(owners.count(key), 1u) << i.key.toStdString() << " shows " << key.toStdString() << " that nothing owns";
  }
}

}  // namespace
