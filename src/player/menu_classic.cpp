// TunevaneClassic's standard menu bar.
#include <QAction>
#include <QMenu>

#include "player/frm_main.h"

namespace {

using Command = void (frmMain::*)();

// One row of TunevaneClassic's menu bar. A menu row opens a new top-level menu, and every later
// non-menu row goes into it until the next menu row. The table must therefore begin with a menu
// row.
struct ClassicRow {
  // Set as the object name of the menu or action. BuildClassicMenu later uses findChild to reach
  // mnuContents and mnuExit by this name.
  const char* key;      // a top-level menu's key when menu is true
  // Compared with "-" to choose between a separator and an action.
  const char* caption;  // "-" for a separator
  bool menu;
  // Copied into the triggered handler when the item is built.
  Command click;  // nullptr: the item has no Click handler
};

// Rows appear on screen in this order. Separators carry their own names, sep1 to sep6.
const ClassicRow kClassicMenu[] = {
    {"mnuFile", "&File", true, nullptr},
    {"mnuOpen", "&Open", false, &frmMain::OpenCommand},
    {"mnuLoadExcerpt", "&Load excerpt", false, &frmMain::LoadExcerptCommand},
    {"mnuSaveExcerpt", "&Save excerpt", false, &frmMain::SaveExcerptCommand},
    {"sep1", "-", false, nullptr},
    {"mnuRewind", "5 seconds & back", false, &frmMain::RewindCommand},
    {"mnuPlay", "&Play", false, &frmMain::PlayCommand},
    {"mnuPlayLoop", "Play &Loop", false, &frmMain::PlayLoopCommand},
    {"mnuFForward", "5 seconds &forward", false, &frmMain::FForwardCommand},
    {"mnuPause", "P&ause", false, &frmMain::PauseCommand},
    {"mnuStop", "&Stop", false, &frmMain::StopCommand},
    {"mnuLoopWinFF", "&Loop window forward", false, &frmMain::LoopWinForwardCommand},
    {"mnuLoopWinBack", "Loop window ba&ck", false, &frmMain::LoopWinBackCommand},
    {"sep2", "-", false, nullptr},
    {"mnuResetAll", "&Reset all changes", false, &frmMain::ResetAllCommand},
    {"sep3", "-", false, nullptr},
    {"mnuSnapshot", "&Snapshot", false, &frmMain::SnapshotCommand},
    {"mnuSnapshotFolder", "Snapshot location and format", false, &frmMain::SnapshotFolderCommand},
    {"sep4", "-", false, nullptr},
    {"mnuExit", "&Exit", false, nullptr},  // handled below: closes the window
    {"mnuView", "&View", true, nullptr},
    {"mnuFullScreen", "&Full screen                              Alt+Enter/DblClick", false, &frmMain::FullScreenCommand},
    {"mnuWindowedVideo", "&Window view                          Esc", false, nullptr},
    {"mnuTempo", "&Tempo", true, nullptr},
    {"mnuTempo10Up", "&10% Up", false, &frmMain::Tempo10UpCommand},
    {"mnuTempo1Up", "&1% Up", false, &frmMain::Tempo1UpCommand},
    {"mnuTempoReset", "&Reset", false, &frmMain::TempoResetCommand},
    {"mnuTempo1Down", "&1% Down", false, &frmMain::Tempo1DownCommand},
    {"mnuTempo10Down", "&10% Down", false, &frmMain::Tempo10DownCommand},
    {"mnuPitch", "&Pitch", true, nullptr},
    {"mnuPitch10Up", "Semitone Up", false, &frmMain::Pitch10UpGradCommand},
    {"mnuPitch1Up", "2 Cents Up", false, &frmMain::Pitch1UpGradCommand},
    // Clears the gradual pitch only; the second Reset clears the semitones.
    {"mnuPitchReset", "&Reset", false, &frmMain::PitchResetGradCommand},
    {"mnuPitch1Down", "2 Cents Down", false, &frmMain::Pitch1DownGradCommand},
    {"mnuPitch10Down", "Semitone Down", false, &frmMain::Pitch10DownGradCommand},
    {"sep5", "-", false, nullptr},
    {"mnuPitchSemi12Up", "&Octave Up", false, &frmMain::Pitch12UpSemiCommand},
    {"mnuPitchSemi1Up", "&Semitone Up", false, &frmMain::Pitch1UpSemiCommand},
    {"mnuPitchSemiReset", "&Reset", false, &frmMain::PitchResetSemiCommand},
    {"mnuPitchSemi1Down", "&Semitone Down", false, &frmMain::Pitch1DownSemiCommand},
    {"mnuPitchSemi12Down", "Octave Down", false, &frmMain::Pitch12DownSemiCommand},
    {"mnuTempoPitch", "Tempo &and pitch", true, nullptr},
    {"mnuTempoPitch10Up", "&10% Up", false, &frmMain::Rate10UpCommand},
    {"mnuTempoPitch1Up", "&1% Up", false, &frmMain::Rate1UpCommand},
    {"mnuTempoPitchReset", "&Reset", false, &frmMain::RateResetCommand},
    {"mnuTempoPitch1Down", "&1% Down", false, &frmMain::Rate1DownCommand},
    {"mnuTempoPitch10Down", "&10% Down", false, &frmMain::Rate10DownCommand},
    {"mnuTools", "&Tools", true, nullptr},
    {"mnuSpeedCalc", "&Movie duration calculator", false, &frmMain::MovieSpeedCalcCommand},
    {"mnuTransposeCalc", "&Transpose calculator", false, &frmMain::KeyCalcCommand},
    {"keyHelp", "&Help", true, nullptr},
    {"mnuContents", "&Contents...", false, &frmMain::HelpCommand},
    {"sep6", "-", false, nullptr},
    {"mnuOnlineSupport", "&Support online", false, &frmMain::WebSiteCommand},
    {"mnuAbout", "&About Tunevane...", false, &frmMain::AboutCommand},
};

}  // namespace

// Builds the standard menu bar from kClassicMenu and connects each item that has a command. It
// then adds the F1 shortcut and the Exit handler by looking actions up by object name, so those
// names in the table must not change.
void frmMain::BuildClassicMenu() {
  QMenuBar* bar = menuBar();
  // The most recent top-level menu. It stays null until the first menu row.
  QMenu* menu = nullptr;
  for (const ClassicRow& row : kClassicMenu) {
    const QString key = QLatin1String(row.key);
    if (row.menu) {
      menu = bar->addMenu(QString::fromUtf8(row.caption));
      menu->setObjectName(key);
      continue;
    }
    // addSeparator also returns an action, so a separator gets its key as object name like any
    // other item.
    QAction* action = QLatin1String(row.caption) == QLatin1String("-") ? menu->addSeparator()
                                                                        : menu->addAction(QString::fromUtf8(row.caption));
    action->setObjectName(key);
    if (row.click) {
      // The member pointer is copied into the lambda, so the connection does not refer back to the
      // table row.
      const Command cmd = row.click;
      connect(action, &QAction::triggered, this, [this, cmd] { (this->*cmd)(); });
    }
  }
  // The only menu shortcut of this edition: F1 has no hotkey to compete with.
  findChild<QAction*>(QStringLiteral("mnuContents"))->setShortcut(QKeySequence(Qt::Key_F1));
  // mnuExit has no click command in the table. close() here goes through the window's closeEvent.
  connect(findChild<QAction*>(QStringLiteral("mnuExit")), &QAction::triggered, this, [this] { close(); });
  // Called only after the bar holds all its menus.
  HandKeyboardBackAfterMenus(bar);
}
