// Tunevane's menu: the menu bar control with pictures and shortcut texts.
#include <QFont>

#include "player/frm_main.h"

namespace {

using Command = void (frmMain::*)();

// What choosing an entry does beyond calling one command routine.
enum class Special { None, PitchResetBoth, Exit };

struct MenuRow {
  const char* parent;  // nullptr: a top-level menu
  const char* key;     // "" for a separator
  int type;
  const char* caption;
  const char* picture;  // the button whose picture the entry borrows, or nullptr
  int shiftMask;
  int keyCode;
  Command command;  // nullptr: the entry runs nothing (or its Special)
  Special special;
};

constexpr int kSep = SmartMenu::TypeSeparator;
constexpr int S = SmartMenu::MaskShift, C = SmartMenu::MaskCtrl, A = SmartMenu::MaskAlt;

// The tempo, pitch and rate menus all borrow the five rate buttons' pictures, by position.
const MenuRow kMenu[] = {
    {nullptr, "mnuFile", 0, "&File", nullptr, 0, 0, nullptr, Special::None},
    {"mnuFile", "mnuOpen", 1, "&Open", "tlbCmdOpen", A, 79, &frmMain::OpenCommand, Special::None},
    {"mnuFile", "mnuLoadExcerpt", 1, "&Load excerpt", "tlbCmdLoadExcerpt", C, 76, &frmMain::LoadExcerptCommand, Special::None},
    {"mnuFile", "mnuSaveExcerpt", 1, "&Save excerpt", "tlbCmdSaveExcerpt", C, 83, &frmMain::SaveExcerptCommand, Special::None},
    {"mnuFile", "", kSep, "", nullptr, 0, 0, nullptr, Special::None},
    {"mnuFile", "mnuRewind", 1, "5 seconds &back", "tlbCmdRewind", A, 37, &frmMain::RewindCommand, Special::None},
    {"mnuFile", "mnuPlay", 1, "&Play", "tlbCmdPlay", A, 80, &frmMain::PlayCommand, Special::None},
    {"mnuFile", "mnuPlayLoop", 1, "Play &Loop", "tlbCmdPlayLoop", A, 76, &frmMain::PlayLoopCommand, Special::None},
    {"mnuFile", "mnuFForward", 1, "5 seconds &forward", "tlbCmdFForward", A, 39, &frmMain::FForwardCommand, Special::None},
    {"mnuFile", "mnuPause", 1, "P&ause", "tlbCmdPause", A, 32, &frmMain::PauseCommand, Special::None},
    {"mnuFile", "mnuStop", 1, "&Stop", "tlbCmdStop", A, 8, &frmMain::StopCommand, Special::None},
    {"mnuFile", "mnuLoopWinFF", 1, "&Loop window forward", "tlbCmdLoopWinForward", S, 39, &frmMain::LoopWinForwardCommand, Special::None},
    {"mnuFile", "mnuLoopWinBack", 1, "Loop window ba&ck", "tlbCmdLoopWinBack", S, 37, &frmMain::LoopWinBackCommand, Special::None},
    {"mnuFile", "", kSep, "", nullptr, 0, 0, nullptr, Special::None},
    {"mnuFile", "mnuResetAll", 1, "&Reset all changes", "cmdResetAll", 0, 36, &frmMain::ResetAllCommand, Special::None},
    {"mnuFile", "", kSep, "", nullptr, 0, 0, nullptr, Special::None},
    {"mnuFile", "mnuSnapshot", 0, "&Snapshot", "tlbCmdSnapshot", A, 83, &frmMain::SnapshotCommand, Special::None},
    {"mnuFile", "mnuSnapshotFolder", 0, "Snapshot location and format", "tlbCmdSnapshotFolder", 0, 0, &frmMain::SnapshotFolderCommand, Special::None},
    {"mnuFile", "", kSep, "", nullptr, 0, 0, nullptr, Special::None},
    {"mnuFile", "mnuExit", 0, "&Exit", "cmdExit", A, 115, nullptr, Special::Exit},
    {nullptr, "mnuView", 0, "&View", nullptr, 0, 0, nullptr, Special::None},
    {"mnuView", "mnuFullScreen", 1, "&Toggle Full screen-Window view", "tlbCmdResize", A, 13, &frmMain::FullScreenCommand, Special::None},
    // Runs nothing: the entry has no branch in the click handler.
    {"mnuView", "mnuWindowed", 1, "In &window", "tlbCmdWindowed", 0, 27, nullptr, Special::None},
    {nullptr, "mnuTempo", 0, "&Tempo", nullptr, 0, 0, nullptr, Special::None},
    {"mnuTempo", "mnuTempo10Up", 1, "&10% Up", "cmdRate10Up", 0, 39, &frmMain::Tempo10UpCommand, Special::None},
    {"mnuTempo", "mnuTempo1Up", 1, "&1% Up", "cmdRate1Up", C, 39, &frmMain::Tempo1UpCommand, Special::None},
    {"mnuTempo", "mnuTempoReset", 1, "&Reset", "cmdRateReset", A, 36, &frmMain::TempoResetCommand, Special::None},
    {"mnuTempo", "mnuTempo1Down", 1, "&1% Down", "cmdRate1Down", C, 37, &frmMain::Tempo1DownCommand, Special::None},
    {"mnuTempo", "mnuTempo10Down", 1, "&10% Down", "cmdRate10Down", 0, 37, &frmMain::Tempo10DownCommand, Special::None},
    {nullptr, "mnuPitch", 0, "&Pitch", nullptr, 0, 0, nullptr, Special::None},
    {"mnuPitch", "mnuPitch10Up", 1, "Semitone Up", "cmdRate10Up", C, 38, &frmMain::Pitch10UpGradCommand, Special::None},
    {"mnuPitch", "mnuPitch1Up", 1, "2 Cents Up", "cmdRate1Up", A, 38, &frmMain::Pitch1UpGradCommand, Special::None},
    {"mnuPitch", "mnuPitchReset", 1, "&Reset", "cmdRateReset", 0, 35, nullptr, Special::PitchResetBoth},
    {"mnuPitch", "mnuPitch1Down", 1, "2 Cents Down", "cmdRate1Down", A, 40, &frmMain::Pitch1DownGradCommand, Special::None},
    {"mnuPitch", "mnuPitch10Down", 1, "Semitone Down", "cmdRate10Down", C, 40, &frmMain::Pitch10DownGradCommand, Special::None},
    {"mnuPitch", "", kSep, "", nullptr, 0, 0, nullptr, Special::None},
    {"mnuPitch", "mnuPitchSemi12Up", 1, "&Octave Up", "cmdRate10Up", S, 38, &frmMain::Pitch12UpSemiCommand, Special::None},
    {"mnuPitch", "mnuPitchSemi1Up", 1, "&Semitone Up", "cmdRate1Up", 0, 38, &frmMain::Pitch1UpSemiCommand, Special::None},
    {"mnuPitch", "mnuPitchSemiReset", 1, "&Reset", "cmdRateReset", 0, 35, &frmMain::PitchResetSemiCommand, Special::None},
    {"mnuPitch", "mnuPitchSemi1Down", 1, "&Semitone Down", "cmdRate1Down", 0, 40, &frmMain::Pitch1DownSemiCommand, Special::None},
    {"mnuPitch", "mnuPitchSemi12Down", 1, "Octave Down", "cmdRate10Down", S, 40, &frmMain::Pitch12DownSemiCommand, Special::None},
    {nullptr, "mnuTempoPitch", 0, "Tempo &and pitch", nullptr, 0, 0, nullptr, Special::None},
    {"mnuTempoPitch", "mnuTempoPitch10Up", 1, "&10% Up", "cmdRate10Up", 0, 33, &frmMain::Rate10UpCommand, Special::None},
    {"mnuTempoPitch", "mnuTempoPitch1Up", 1, "&1% Up", "cmdRate1Up", C, 33, &frmMain::Rate1UpCommand, Special::None},
    {"mnuTempoPitch", "mnuTempoPitchReset", 1, "&Reset", "cmdRateReset", C, 36, &frmMain::RateResetCommand, Special::None},
    {"mnuTempoPitch", "mnuTempoPitch1Down", 1, "&1% Down", "cmdRate1Down", C, 34, &frmMain::Rate1DownCommand, Special::None},
    {"mnuTempoPitch", "mnuTempoPitch10Down", 1, "&10% Down", "cmdRate10Down", 0, 34, &frmMain::Rate10DownCommand, Special::None},
    {nullptr, "mnuTools", 0, "T&ools", nullptr, 0, 0, nullptr, Special::None},
    {"mnuTools", "mnuSpeedCalc", 0, "&Movie duration calculator", "cmdMovieSpeedCalc", C, 68, &frmMain::MovieSpeedCalcCommand, Special::None},
    {"mnuTools", "mnuTransposeCalc", 0, "&Transpose calculator", "cmdKeyCalc", C, 84, &frmMain::KeyCalcCommand, Special::None},
    {nullptr, "keyHelp", 0, "&Help", nullptr, 0, 0, nullptr, Special::None},
    {"keyHelp", "mnuContents", 0, "&Contents...", "cmdHelp", 0, 112, &frmMain::HelpCommand, Special::None},
    {"keyHelp", "", kSep, "", nullptr, 0, 0, nullptr, Special::None},
    {"keyHelp", "mnuOnlineSupport", 0, "&Support online", "cmdOnlineSupport", 0, 0, &frmMain::WebSiteCommand, Special::None},
    {"keyHelp", "mnuAbout", 0, "&About Tunevane...", "cmdAbout", 0, 0, &frmMain::AboutCommand, Special::None},
};

}  // namespace

void frmMain::BuildMenu() {
  for (const MenuRow& row : kMenu) {
    QPixmap picture;
    if (row.picture) {
      if (const PictureButton* b = button(QLatin1String(row.picture))) picture = b->picture();
    }
    SmartMenuXP1->Add(row.parent ? QLatin1String(row.parent) : QString(), QLatin1String(row.key), row.type,
                      QString::fromUtf8(row.caption), picture, row.shiftMask, row.keyCode);
  }
  QFont font = SmartMenuXP1->font();
  font.setFamily(QStringLiteral("Ms Sans Serif"));
  SmartMenuXP1->setFont(font);
  font = SmartMenuXP1->font();
  font.setPointSize(8);
  SmartMenuXP1->setFont(font);
  connect(SmartMenuXP1, &SmartMenu::ItemClicked, this, &frmMain::SmartMenuXP1_ItemClicked, Qt::UniqueConnection);
}

void frmMain::SmartMenuXP1_ItemClicked(int id) {
  const QString key = SmartMenuXP1->Key(id);
  // Top-level menus and separators have keys no row runs anything for.
  if (key.isEmpty()) return;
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
        if (row.command) (this->*row.command)();
        return;
    }
  }
}
