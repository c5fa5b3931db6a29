// Both programs' menus from one table. Tunevane builds it into its menu bar
// control, with pictures and shortcut texts; TunevaneClassic's standard menu
// bar shows the same entries in the same order, with the few differences of
// kClassic.
#include <QAction>
#include <QFont>
#include <QHash>
#include <QMenu>

#include "player/frm_main.h"

namespace {

using Command = void (frmMain::*)();

// What choosing an entry does beyond calling one command routine.
enum class Special { None, PitchResetBoth, Exit };

// One entry shared by both menus. BuildMenu feeds it to the menu bar control, BuildClassicMenu
// makes a QMenu or QAction from it, and clicks from both go through Run.
struct MenuRow {
  const char* parent;  // nullptr: a top-level menu
  const char* key;     // "" for a separator
  // Passed to SmartMenu::Add. BuildClassicMenu only checks whether it equals kSep.
  int type;
  const char* caption;
  const char* picture;  // the button whose picture the entry borrows, or nullptr
  // kNoKey means none. The classic bar uses a shortcut only when it equals kClassicShortcut.
  QKeyCombination shortcut;
  Command command;  // nullptr: the entry runs nothing (or its Special)
  // Defaults to None, so most rows in kMenu can leave it out.
  Special special = Special::None;
};

// The menu control's separator type. BuildClassicMenu also uses it to spot separator rows.
constexpr int kSep = SmartMenu::TypeSeparator;
// The shortcut column of rows that show no shortcut.
constexpr QKeyCombination kNoKey = QKeyCombination::fromCombined(0);

// The tempo, pitch and rate menus all borrow the five rate buttons' pictures, by position.
const MenuRow kMenu[] = {
    {nullptr, "mnuFile", 0, "&File", nullptr, kNoKey, nullptr},
    {"mnuFile", "mnuOpen", 1, "&Open", "tlbCmdOpen", Qt::ALT | Qt::Key_O, &frmMain::OpenCommand},
    {"mnuFile", "mnuLoadExcerpt", 1, "&Load excerpt", "tlbCmdLoadExcerpt", Qt::CTRL | Qt::Key_L, &frmMain::LoadExcerptCommand},
    {"mnuFile", "mnuSaveExcerpt", 1, "&Save excerpt", "tlbCmdSaveExcerpt", Qt::CTRL | Qt::Key_S, &frmMain::SaveExcerptCommand},
    {"mnuFile", "", kSep, "", nullptr, kNoKey, nullptr},
    {"mnuFile", "mnuRewind", 1, "5 seconds &back", "tlbCmdRewind", Qt::ALT | Qt::Key_Left, &frmMain::RewindCommand},
    {"mnuFile", "mnuPlay", 1, "&Play", "tlbCmdPlay", Qt::ALT | Qt::Key_P, &frmMain::PlayCommand},
    {"mnuFile", "mnuPlayLoop", 1, "Play &Loop", "tlbCmdPlayLoop", Qt::ALT | Qt::Key_L, &frmMain::PlayLoopCommand},
    {"mnuFile", "mnuFForward", 1, "5 seconds &forward", "tlbCmdFForward", Qt::ALT | Qt::Key_Right, &frmMain::FForwardCommand},
    {"mnuFile", "mnuPause", 1, "P&ause", "tlbCmdPause", Qt::ALT | Qt::Key_Space, &frmMain::PauseCommand},
    {"mnuFile", "mnuStop", 1, "&Stop", "tlbCmdStop", Qt::ALT | Qt::Key_Backspace, &frmMain::StopCommand},
    {"mnuFile", "mnuLoopWinFF", 1, "&Loop window forward", "tlbCmdLoopWinForward", Qt::SHIFT | Qt::Key_Right, &frmMain::LoopWinForwardCommand},
    {"mnuFile", "mnuLoopWinBack", 1, "Loop window ba&ck", "tlbCmdLoopWinBack", Qt::SHIFT | Qt::Key_Left, &frmMain::LoopWinBackCommand},
    {"mnuFile", "", kSep, "", nullptr, kNoKey, nullptr},
    {"mnuFile", "mnuResetAll", 1, "&Reset all changes", "cmdResetAll", Qt::Key_Home, &frmMain::ResetAllCommand},
    {"mnuFile", "", kSep, "", nullptr, kNoKey, nullptr},
    {"mnuFile", "mnuSnapshot", 0, "&Snapshot", "tlbCmdSnapshot", Qt::ALT | Qt::Key_S, &frmMain::SnapshotCommand},
    {"mnuFile", "mnuSnapshotFolder", 0, "Snapshot location and format", "tlbCmdSnapshotFolder", kNoKey, &frmMain::SnapshotFolderCommand},
    {"mnuFile", "", kSep, "", nullptr, kNoKey, nullptr},
    {"mnuFile", "mnuExit", 0, "&Exit", "cmdExit", Qt::ALT | Qt::Key_F4, nullptr, Special::Exit},
    {nullptr, "mnuView", 0, "&View", nullptr, kNoKey, nullptr},
    {"mnuView", "mnuFullScreen", 1, "&Toggle Full screen-Window view", "tlbCmdResize", Qt::ALT | Qt::Key_Enter, &frmMain::FullScreenCommand},
    // Runs nothing: the entry has no branch in the click handler.
    {"mnuView", "mnuWindowed", 1, "In &window", "tlbCmdWindowed", Qt::Key_Escape, nullptr},
    {nullptr, "mnuTempo", 0, "&Tempo", nullptr, kNoKey, nullptr},
    {"mnuTempo", "mnuTempo10Up", 1, "&10% Up", "cmdRate10Up", Qt::Key_Right, &frmMain::Tempo10UpCommand},
    {"mnuTempo", "mnuTempo1Up", 1, "&1% Up", "cmdRate1Up", Qt::CTRL | Qt::Key_Right, &frmMain::Tempo1UpCommand},
    {"mnuTempo", "mnuTempoReset", 1, "&Reset", "cmdRateReset", Qt::ALT | Qt::Key_Home, &frmMain::TempoResetCommand},
    {"mnuTempo", "mnuTempo1Down", 1, "&1% Down", "cmdRate1Down", Qt::CTRL | Qt::Key_Left, &frmMain::Tempo1DownCommand},
    {"mnuTempo", "mnuTempo10Down", 1, "&10% Down", "cmdRate10Down", Qt::Key_Left, &frmMain::Tempo10DownCommand},
    {nullptr, "mnuPitch", 0, "&Pitch", nullptr, kNoKey, nullptr},
    {"mnuPitch", "mnuPitch10Up", 1, "Semitone Up", "cmdRate10Up", Qt::CTRL | Qt::Key_Up, &frmMain::Pitch10UpGradCommand},
    {"mnuPitch", "mnuPitch1Up", 1, "2 Cents Up", "cmdRate1Up", Qt::ALT | Qt::Key_Up, &frmMain::Pitch1UpGradCommand},
    {"mnuPitch", "mnuPitchReset", 1, "&Reset", "cmdRateReset", Qt::Key_End, nullptr, Special::PitchResetBoth},
    {"mnuPitch", "mnuPitch1Down", 1, "2 Cents Down", "cmdRate1Down", Qt::ALT | Qt::Key_Down, &frmMain::Pitch1DownGradCommand},
    {"mnuPitch", "mnuPitch10Down", 1, "Semitone Down", "cmdRate10Down", Qt::CTRL | Qt::Key_Down, &frmMain::Pitch10DownGradCommand},
    {"mnuPitch", "", kSep, "", nullptr, kNoKey, nullptr},
    {"mnuPitch", "mnuPitchSemi12Up", 1, "&Octave Up", "cmdRate10Up", Qt::SHIFT | Qt::Key_Up, &frmMain::Pitch12UpSemiCommand},
    {"mnuPitch", "mnuPitchSemi1Up", 1, "&Semitone Up", "cmdRate1Up", Qt::Key_Up, &frmMain::Pitch1UpSemiCommand},
    {"mnuPitch", "mnuPitchSemiReset", 1, "&Reset", "cmdRateReset", Qt::Key_End, &frmMain::PitchResetSemiCommand},
    {"mnuPitch", "mnuPitchSemi1Down", 1, "&Semitone Down", "cmdRate1Down", Qt::Key_Down, &frmMain::Pitch1DownSemiCommand},
    {"mnuPitch", "mnuPitchSemi12Down", 1, "Octave Down", "cmdRate10Down", Qt::SHIFT | Qt::Key_Down, &frmMain::Pitch12DownSemiCommand},
    {nullptr, "mnuTempoPitch", 0, "Tempo &and pitch", nullptr, kNoKey, nullptr},
    {"mnuTempoPitch", "mnuTempoPitch10Up", 1, "&10% Up", "cmdRate10Up", Qt::Key_PageUp, &frmMain::Rate10UpCommand},
    {"mnuTempoPitch", "mnuTempoPitch1Up", 1, "&1% Up", "cmdRate1Up", Qt::CTRL | Qt::Key_PageUp, &frmMain::Rate1UpCommand},
    {"mnuTempoPitch", "mnuTempoPitchReset", 1, "&Reset", "cmdRateReset", Qt::CTRL | Qt::Key_Home, &frmMain::RateResetCommand},
    {"mnuTempoPitch", "mnuTempoPitch1Down", 1, "&1% Down", "cmdRate1Down", Qt::CTRL | Qt::Key_PageDown, &frmMain::Rate1DownCommand},
    {"mnuTempoPitch", "mnuTempoPitch10Down", 1, "&10% Down", "cmdRate10Down", Qt::Key_PageDown, &frmMain::Rate10DownCommand},
    {nullptr, "mnuTools", 0, "T&ools", nullptr, kNoKey, nullptr},
    {"mnuTools", "mnuSpeedCalc", 0, "&Movie duration calculator", "cmdMovieSpeedCalc", Qt::CTRL | Qt::Key_D, &frmMain::MovieSpeedCalcCommand},
    {"mnuTools", "mnuTransposeCalc", 0, "&Transpose calculator", "cmdKeyCalc", Qt::CTRL | Qt::Key_T, &frmMain::KeyCalcCommand},
    {nullptr, "keyHelp", 0, "&Help", nullptr, kNoKey, nullptr},
    {"keyHelp", "mnuContents", 0, "&Contents...", "cmdHelp", Qt::Key_F1, &frmMain::HelpCommand},
    {"keyHelp", "", kSep, "", nullptr, kNoKey, nullptr},
    {"keyHelp", "mnuOnlineSupport", 0, "&Support online", "cmdOnlineSupport", kNoKey, &frmMain::WebSiteCommand},
    {"keyHelp", "mnuAbout", 0, "&About Tunevane...", "cmdAbout", kNoKey, &frmMain::AboutCommand},
};

// Where TunevaneClassic's menu differs from the rows above. Besides these,
// its separators are named sep1, sep2, ... in menu order, it shows no
// pictures, and F1 is its only shortcut: no hotkey competes for it.
struct ClassicOverride {
  // Matched against MenuRow::key by ClassicOverrideOf. Separator rows are never matched.
  const char* key;         // the row's key above
  // Becomes the action's object name; for example, mnuWindowed becomes mnuWindowedVideo.
  const char* classicKey;  // nullptr: the same key
  const char* caption;     // nullptr: the same caption
  // When set, the classic item skips Run and the row's Special.
  Command command;         // not nullptr: runs this command alone instead
};

// Only the first entry per key counts, since ClassicOverrideOf returns the first match.
const ClassicOverride kClassic[] = {
    {"mnuRewind", nullptr, "5 seconds & back", nullptr},
    {"mnuFullScreen", nullptr, "&Full screen                              Alt+Enter/DblClick", nullptr},
    {"mnuWindowed", "mnuWindowedVideo", "&Window view                          Esc", nullptr},
    {"mnuTools", nullptr, "&Tools", nullptr},
    // Clears the gradual pitch only; the second Reset clears the semitones.
    {"mnuPitchReset", nullptr, nullptr, &frmMain::PitchResetGradCommand},
};

// Only rows with exactly this shortcut keep it in the classic bar. In kMenu that is mnuContents
// alone.
constexpr QKeyCombination kClassicShortcut = Qt::Key_F1;

// Finds a row's classic difference, or returns null. Separator rows have empty keys and return
// null at once, so they are never overridden.
const ClassicOverride* ClassicOverrideOf(const MenuRow& row) {
  if (!*row.key) return nullptr;
  for (const ClassicOverride& o : kClassic)
    if (qstrcmp(o.key, row.key) == 0) return &o;
  return nullptr;
}

// Runs one row's click for both menus: its Special first, otherwise its command if it has one.
// Example: mnuPitchReset runs the gradual reset and then the semitone reset, and mnuExit closes
// the window.
void Run(frmMain& window, const MenuRow& row) {
  switch (row.special) {
    case Special::PitchResetBoth:
      window.PitchResetGradCommand();
      window.PitchResetSemiCommand();
      return;
    case Special::Exit:
      window.close();
      return;
    case Special::None:
      // A null command, as on mnuWindowed and the top-level rows, does nothing.
      if (row.command) (window.*row.command)();
      return;
  }
}

}  // namespace

// Adds every kMenu row to the menu bar control in table order, with a picture read from the named
// button at this moment, if such a button exists. It then sets the font in two passes and connects
// clicks once.
void frmMain::BuildMenu() {
  for (const MenuRow& row : kMenu) {
    QPixmap picture;
    if (row.picture) {
      if (const PictureButton* b = button(QLatin1String(row.picture))) picture = b->picture();
    }
    SmartMenuXP1->Add(row.parent ? QLatin1String(row.parent) : QString(), QLatin1String(row.key), row.type,
                      QString::fromUtf8(row.caption), picture, QKeySequence(row.shortcut));
  }
  // The second pass reads the font back so the point size keeps the family just set.
  QFont font = SmartMenuXP1->font();
  font.setFamily(QStringLiteral("Ms Sans Serif"));
  SmartMenuXP1->setFont(font);
  font = SmartMenuXP1->font();
  font.setPointSize(8);
  SmartMenuXP1->setFont(font);
  // Qt::UniqueConnection stops a repeated call from connecting the handler twice, which would run
  // each command twice per click.
  connect(SmartMenuXP1, &SmartMenu::ItemClicked, this, &frmMain::SmartMenuXP1_ItemClicked, Qt::UniqueConnection);
}

// Looks up the clicked id's key and runs the first row with that key through Run. A key found in
// no row runs nothing.
void frmMain::SmartMenuXP1_ItemClicked(int id) {
  const QString key = SmartMenuXP1->Key(id);
  // Top-level menus and separators have keys no row runs anything for.
  if (key.isEmpty()) return;
  for (const MenuRow& row : kMenu) {
    if (key != QLatin1String(row.key)) continue;
    Run(*this, row);
    return;
  }
}

// Builds the standard menu bar from kMenu with kClassic's changes: no pictures, F1 as the only
// shortcut, and separators named in order. Each top-level menu must come before its entries,
// because entries find their menu through the menus hash.
void frmMain::BuildClassicMenu() {
  QMenuBar* bar = menuBar();
  QHash<QString, QMenu*> menus;
  int separators = 0;
  for (const MenuRow& row : kMenu) {
    const ClassicOverride* classic = ClassicOverrideOf(row);
    // The override key only renames the object. The lookups below still use row.key.
    const QString key = QLatin1String(classic && classic->classicKey ? classic->classicKey : row.key);
    const QString caption = QString::fromUtf8(classic && classic->caption ? classic->caption : row.caption);
    if (!row.parent) {
      QMenu* menu = bar->addMenu(caption);
      menu->setObjectName(key);
      // Stored under the table key, not the classic one, because child rows name their parent by
      // the table key.
      menus.insert(QLatin1String(row.key), menu);
      continue;
    }
    // Null if the parent row has not been reached yet.
    QMenu* menu = menus.value(QLatin1String(row.parent));
    if (row.type == kSep) {
      // Numbering runs across the whole bar. The four File separators become sep1 to sep4, the
      // Pitch one sep5 and the Help one sep6.
      menu->addSeparator()->setObjectName(QStringLiteral("sep%1").arg(++separators));
      continue;
    }
    QAction* action = menu->addAction(caption);
    action->setObjectName(key);
    // In kMenu only mnuContents has F1, so it is the only classic item given a shortcut.
    if (row.shortcut == kClassicShortcut) action->setShortcut(QKeySequence(row.shortcut));
    // mnuPitchReset takes this branch and runs PitchResetGradCommand alone, while Run would run
    // both resets.
    if (classic && classic->command) {
      const Command command = classic->command;
      connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    } else {
      // row refers into the static kMenu array, which lives for the whole run. Capturing it by
      // reference therefore stays valid for as long as the action can fire.
      connect(action, &QAction::triggered, this, [this, &row] { Run(*this, row); });
    }
  }
  // Called only after the bar holds all its menus.
  HandKeyboardBackAfterMenus(bar);
}
