// Tunevane's menu: the menu bar control with pictures and shortcut texts.
#include <QFont>

#include "player/frm_main.h"

namespace {

using Command = void (frmMain::*)();

// What choosing an entry does beyond calling one command routine.
enum class Special { None, PitchResetBoth, Exit };

// One entry of the menu bar control, kept in on-screen order. BuildMenu passes each row to
// SmartMenu::Add, and SmartMenuXP1_ItemClicked finds the row again by its key to decide what a
// click does.
struct MenuRow {
  const char* parent;  // nullptr: a top-level menu
  const char* key;     // "" for a separator
  // Handed to SmartMenu::Add unchanged. kSep marks a separator row; the other rows in the table
  // use 0 or 1.
  int type;
  const char* caption;
  // Looked up with button() while the menu is built. When no button has that name, the entry gets
  // an empty picture.
  const char* picture;  // the button whose picture the entry borrows, or nullptr
  // Turned into a QKeySequence for the entry's shortcut text.
  QKeyCombination shortcut;
  Command command;  // nullptr: the entry runs nothing (or its Special)
  // Checked before command. The Exit and PitchResetBoth rows carry a null command, so they act
  // only through this field.
  Special special;
};

// The menu control's separator type, used in the type column of every separator row.
constexpr int kSep = SmartMenu::TypeSeparator;
// The shortcut column of rows that show no shortcut, such as top-level menus and separators.
constexpr QKeyCombination kNoKey = QKeyCombination::fromCombined(0);

// The tempo, pitch and rate menus all borrow the five rate buttons' pictures, by position.
const MenuRow kMenu[] = {
    {nullptr, "mnuFile", 0, "&File", nullptr, kNoKey, nullptr, Special::None},
    {"mnuFile", "mnuOpen", 1, "&Open", "tlbCmdOpen", Qt::ALT | Qt::Key_O, &frmMain::OpenCommand, Special::None},
    {"mnuFile", "mnuLoadExcerpt", 1, "&Load excerpt", "tlbCmdLoadExcerpt", Qt::CTRL | Qt::Key_L, &frmMain::LoadExcerptCommand, Special::None},
    {"mnuFile", "mnuSaveExcerpt", 1, "&Save excerpt", "tlbCmdSaveExcerpt", Qt::CTRL | Qt::Key_S, &frmMain::SaveExcerptCommand, Special::None},
    {"mnuFile", "", kSep, "", nullptr, kNoKey, nullptr, Special::None},
    {"mnuFile", "mnuRewind", 1, "5 seconds &back", "tlbCmdRewind", Qt::ALT | Qt::Key_Left, &frmMain::RewindCommand, Special::None},
    {"mnuFile", "mnuPlay", 1, "&Play", "tlbCmdPlay", Qt::ALT | Qt::Key_P, &frmMain::PlayCommand, Special::None},
    {"mnuFile", "mnuPlayLoop", 1, "Play &Loop", "tlbCmdPlayLoop", Qt::ALT | Qt::Key_L, &frmMain::PlayLoopCommand, Special::None},
    {"mnuFile", "mnuFForward", 1, "5 seconds &forward", "tlbCmdFForward", Qt::ALT | Qt::Key_Right, &frmMain::FForwardCommand, Special::None},
    {"mnuFile", "mnuPause", 1, "P&ause", "tlbCmdPause", Qt::ALT | Qt::Key_Space, &frmMain::PauseCommand, Special::None},
    {"mnuFile", "mnuStop", 1, "&Stop", "tlbCmdStop", Qt::ALT | Qt::Key_Backspace, &frmMain::StopCommand, Special::None},
    {"mnuFile", "mnuLoopWinFF", 1, "&Loop window forward", "tlbCmdLoopWinForward", Qt::SHIFT | Qt::Key_Right, &frmMain::LoopWinForwardCommand, Special::None},
    {"mnuFile", "mnuLoopWinBack", 1, "Loop window ba&ck", "tlbCmdLoopWinBack", Qt::SHIFT | Qt::Key_Left, &frmMain::LoopWinBackCommand, Special::None},
    {"mnuFile", "", kSep, "", nullptr, kNoKey, nullptr, Special::None},
    {"mnuFile", "mnuResetAll", 1, "&Reset all changes", "cmdResetAll", Qt::Key_Home, &frmMain::ResetAllCommand, Special::None},
    {"mnuFile", "", kSep, "", nullptr, kNoKey, nullptr, Special::None},
    {"mnuFile", "mnuSnapshot", 0, "&Snapshot", "tlbCmdSnapshot", Qt::ALT | Qt::Key_S, &frmMain::SnapshotCommand, Special::None},
    {"mnuFile", "mnuSnapshotFolder", 0, "Snapshot location and format", "tlbCmdSnapshotFolder", kNoKey, &frmMain::SnapshotFolderCommand, Special::None},
    {"mnuFile", "", kSep, "", nullptr, kNoKey, nullptr, Special::None},
    {"mnuFile", "mnuExit", 0, "&Exit", "cmdExit", Qt::ALT | Qt::Key_F4, nullptr, Special::Exit},
    {nullptr, "mnuView", 0, "&View", nullptr, kNoKey, nullptr, Special::None},
    {"mnuView", "mnuFullScreen", 1, "&Toggle Full screen-Window view", "tlbCmdResize", Qt::ALT | Qt::Key_Enter, &frmMain::FullScreenCommand, Special::None},
    // Runs nothing: the entry has no branch in the click handler.
    {"mnuView", "mnuWindowed", 1, "In &window", "tlbCmdWindowed", Qt::Key_Escape, nullptr, Special::None},
    {nullptr, "mnuTempo", 0, "&Tempo", nullptr, kNoKey, nullptr, Special::None},
    {"mnuTempo", "mnuTempo10Up", 1, "&10% Up", "cmdRate10Up", Qt::Key_Right, &frmMain::Tempo10UpCommand, Special::None},
    {"mnuTempo", "mnuTempo1Up", 1, "&1% Up", "cmdRate1Up", Qt::CTRL | Qt::Key_Right, &frmMain::Tempo1UpCommand, Special::None},
    {"mnuTempo", "mnuTempoReset", 1, "&Reset", "cmdRateReset", Qt::ALT | Qt::Key_Home, &frmMain::TempoResetCommand, Special::None},
    {"mnuTempo", "mnuTempo1Down", 1, "&1% Down", "cmdRate1Down", Qt::CTRL | Qt::Key_Left, &frmMain::Tempo1DownCommand, Special::None},
    {"mnuTempo", "mnuTempo10Down", 1, "&10% Down", "cmdRate10Down", Qt::Key_Left, &frmMain::Tempo10DownCommand, Special::None},
    {nullptr, "mnuPitch", 0, "&Pitch", nullptr, kNoKey, nullptr, Special::None},
    {"mnuPitch", "mnuPitch10Up", 1, "Semitone Up", "cmdRate10Up", Qt::CTRL | Qt::Key_Up, &frmMain::Pitch10UpGradCommand, Special::None},
    {"mnuPitch", "mnuPitch1Up", 1, "2 Cents Up", "cmdRate1Up", Qt::ALT | Qt::Key_Up, &frmMain::Pitch1UpGradCommand, Special::None},
    {"mnuPitch", "mnuPitchReset", 1, "&Reset", "cmdRateReset", Qt::Key_End, nullptr, Special::PitchResetBoth},
    {"mnuPitch", "mnuPitch1Down", 1, "2 Cents Down", "cmdRate1Down", Qt::ALT | Qt::Key_Down, &frmMain::Pitch1DownGradCommand, Special::None},
    {"mnuPitch", "mnuPitch10Down", 1, "Semitone Down", "cmdRate10Down", Qt::CTRL | Qt::Key_Down, &frmMain::Pitch10DownGradCommand, Special::None},
    {"mnuPitch", "", kSep, "", nullptr, kNoKey, nullptr, Special::None},
    {"mnuPitch", "mnuPitchSemi12Up", 1, "&Octave Up", "cmdRate10Up", Qt::SHIFT | Qt::Key_Up, &frmMain::Pitch12UpSemiCommand, Special::None},
    {"mnuPitch", "mnuPitchSemi1Up", 1, "&Semitone Up", "cmdRate1Up", Qt::Key_Up, &frmMain::Pitch1UpSemiCommand, Special::None},
    {"mnuPitch", "mnuPitchSemiReset", 1, "&Reset", "cmdRateReset", Qt::Key_End, &frmMain::PitchResetSemiCommand, Special::None},
    {"mnuPitch", "mnuPitchSemi1Down", 1, "&Semitone Down", "cmdRate1Down", Qt::Key_Down, &frmMain::Pitch1DownSemiCommand, Special::None},
    {"mnuPitch", "mnuPitchSemi12Down", 1, "Octave Down", "cmdRate10Down", Qt::SHIFT | Qt::Key_Down, &frmMain::Pitch12DownSemiCommand, Special::None},
    {nullptr, "mnuTempoPitch", 0, "Tempo &and pitch", nullptr, kNoKey, nullptr, Special::None},
    {"mnuTempoPitch", "mnuTempoPitch10Up", 1, "&10% Up", "cmdRate10Up", Qt::Key_PageUp, &frmMain::Rate10UpCommand, Special::None},
    {"mnuTempoPitch", "mnuTempoPitch1Up", 1, "&1% Up", "cmdRate1Up", Qt::CTRL | Qt::Key_PageUp, &frmMain::Rate1UpCommand, Special::None},
    {"mnuTempoPitch", "mnuTempoPitchReset", 1, "&Reset", "cmdRateReset", Qt::CTRL | Qt::Key_Home, &frmMain::RateResetCommand, Special::None},
    {"mnuTempoPitch", "mnuTempoPitch1Down", 1, "&1% Down", "cmdRate1Down", Qt::CTRL | Qt::Key_PageDown, &frmMain::Rate1DownCommand, Special::None},
    {"mnuTempoPitch", "mnuTempoPitch10Down", 1, "&10% Down", "cmdRate10Down", Qt::Key_PageDown, &frmMain::Rate10DownCommand, Special::None},
    {nullptr, "mnuTools", 0, "T&ools", nullptr, kNoKey, nullptr, Special::None},
    {"mnuTools", "mnuSpeedCalc", 0, "&Movie duration calculator", "cmdMovieSpeedCalc", Qt::CTRL | Qt::Key_D, &frmMain::MovieSpeedCalcCommand, Special::None},
    {"mnuTools", "mnuTransposeCalc", 0, "&Transpose calculator", "cmdKeyCalc", Qt::CTRL | Qt::Key_T, &frmMain::KeyCalcCommand, Special::None},
    {nullptr, "keyHelp", 0, "&Help", nullptr, kNoKey, nullptr, Special::None},
    {"keyHelp", "mnuContents", 0, "&Contents...", "cmdHelp", Qt::Key_F1, &frmMain::HelpCommand, Special::None},
    {"keyHelp", "", kSep, "", nullptr, kNoKey, nullptr, Special::None},
    {"keyHelp", "mnuOnlineSupport", 0, "&Support online", "cmdOnlineSupport", kNoKey, &frmMain::WebSiteCommand, Special::None},
    {"keyHelp", "mnuAbout", 0, "&About Tunevane...", "cmdAbout", kNoKey, &frmMain::AboutCommand, Special::None},
};

}  // namespace

// Adds every row of kMenu to the menu bar control in table order, so each entry follows its parent
// row. It then sets the font and connects clicks. Pictures are read from the buttons only here, so
// a button that does not exist yet lends nothing.
void frmMain::BuildMenu() {
  for (const MenuRow& row : kMenu) {
    QPixmap picture;
    if (row.picture) {
      // Separators and top-level rows have no picture name and keep the empty QPixmap.
      if (const PictureButton* b = button(QLatin1String(row.picture))) picture = b->picture();
    }
    // Top-level rows pass an empty parent string.
    SmartMenuXP1->Add(row.parent ? QLatin1String(row.parent) : QString(), QLatin1String(row.key), row.type,
                      QString::fromUtf8(row.caption), picture, QKeySequence(row.shortcut));
  }
  // Family and size are set in two passes. The second pass reads the control's font back, so it
  // keeps the family just applied.
  QFont font = SmartMenuXP1->font();
  font.setFamily(QStringLiteral("Ms Sans Serif"));
  SmartMenuXP1->setFont(font);
  font = SmartMenuXP1->font();
  font.setPointSize(8);
  SmartMenuXP1->setFont(font);
  // Qt::UniqueConnection stops a repeated BuildMenu call from connecting the handler a second
  // time, which would run each command twice per click.
  connect(SmartMenuXP1, &SmartMenu::ItemClicked, this, &frmMain::SmartMenuXP1_ItemClicked, Qt::UniqueConnection);
}

// Maps a clicked entry's id to its key, then to the first kMenu row with that key. Keys are unique
// apart from the separators' empty keys, which return early. Example: a click on mnuPitchReset
// runs PitchResetGradCommand and then PitchResetSemiCommand.
void frmMain::SmartMenuXP1_ItemClicked(int id) {
  const QString key = SmartMenuXP1->Key(id);
  // Top-level menus and separators have keys no row runs anything for.
  if (key.isEmpty()) return;
  // A key found in no row runs nothing. Top-level rows such as mnuFile do match, but they have
  // neither a command nor a Special.
  for (const MenuRow& row : kMenu) {
    if (key != QLatin1String(row.key)) continue;
    switch (row.special) {
      case Special::PitchResetBoth:
        PitchResetGradCommand();
        PitchResetSemiCommand();
        return;
      case Special::Exit:
        close();
        return;
      case Special::None:
        // Rows with a null command, such as mnuWindowed, do nothing here.
        if (row.command) (this->*row.command)();
        return;
    }
  }
}
