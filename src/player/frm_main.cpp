/*
 * Builds the main player window from two tables. kButtons places each picture button and names the
 * command its Click runs; kHotkeys does the same for key combinations. The constructor calls
 * buildLayout, which creates the canvas, labels, sliders, mark list and buttons, and then
 * bindControls, which connects them. The Classic edition gets a menu bar and shifted toolbar, step
 * and mark buttons; the other edition gets a SmartMenu on the canvas. Load opens a file named on
 * the command line, and Unload closes the media and every other visible top-level window once.
 */
#include "player/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QPointer>
#include <algorithm>

#include "controls/button_pictures.h"
#include "controls/design.h"
#include "controls/hotkey.h"
#include "platform/file_name.h"
#include "platform/window_focus.h"
#include "player/rounding.h"

namespace {

// Set by each constructor and cleared by the destructor only while it still points at that window,
// so instance() returns the most recently built live frmMain, or null.
frmMain* g_instance = nullptr;

using Command = void (frmMain::*)();

// One row a button: its picture, where it stands (twips, as designed), its
// tooltip and the routine its Click runs. Rows without a routine belong to
// features that are bound elsewhere (or to nothing).
struct ButtonRow {
  // Also the key under which buildLayout stores the button in buttons_, and the name button()
  // looks it up by.
  const char* name;
  const char* picture;  // resources/icons/<picture>.svg
  // Twips as designed. In the Classic edition, buildLayout moves Toolbar rows 30 twips right and
  // Step and Mark rows 60 twips down.
  int left, top, width, height;
  const char* tip;
  // Null leaves the button unconnected by bindControls. cmdHalvorsk is connected separately, and
  // in the Tunevane edition only.
  Command click;
  enum Group { Toolbar, Large, Step, Mark, Other } group;
};

// Every row becomes one button in buildLayout. Several rows share a command (the toolbar and large
// Open both run OpenCommand), and each gets its own connection.
const ButtonRow kButtons[] = {
    // toolbar
    {"tlbCmdOpen", "open", 240, 480, 300, 345, "Open video file (Alt+O)", &frmMain::OpenCommand, ButtonRow::Toolbar},
    {"tlbCmdLoadExcerpt", "load-excerpt", 585, 480, 300, 345, "Load excerpt (Ctrl+L)", &frmMain::LoadExcerptCommand, ButtonRow::Toolbar},
    {"tlbCmdSaveExcerpt", "save-excerpt", 930, 480, 300, 345, "Save excerpt (Ctrl+S)", &frmMain::SaveExcerptCommand, ButtonRow::Toolbar},
    {"tlbCmdPause", "pause", 1275, 480, 300, 345, "Pause (Alt+Spacebar)", &frmMain::PauseCommand, ButtonRow::Toolbar},
    {"tlbCmdRewind", "rewind", 1620, 480, 300, 345, "5 seconds back (Alt+Left Arrow)", &frmMain::RewindCommand, ButtonRow::Toolbar},
    {"tlbCmdLoopWinBack", "loop-window-back", 1965, 480, 300, 345, "loop window 1 second back (Shift+Left arrow)", &frmMain::LoopWinBackCommand, ButtonRow::Toolbar},
    {"tlbCmdStop", "stop", 2310, 480, 300, 345, "Stop (Alt+Backspace)", &frmMain::StopCommand, ButtonRow::Toolbar},
    {"tlbCmdLoopWinForward", "loop-window-forward", 2655, 480, 300, 345, "loop window 1 second forward (Shift+Right arrow)", &frmMain::LoopWinForwardCommand, ButtonRow::Toolbar},
    {"tlbCmdFForward", "fast-forward", 3000, 480, 300, 345, "5 seconds forward (Alt+Right Arrow)", &frmMain::FForwardCommand, ButtonRow::Toolbar},
    {"tlbCmdPlayLoop", "play-loop", 3345, 480, 300, 345, "Play loop (Alt+L)", &frmMain::PlayLoopCommand, ButtonRow::Toolbar},
    {"tlbCmdPlay", "play", 3690, 480, 300, 345, "Play (Alt+P)", &frmMain::PlayCommand, ButtonRow::Toolbar},
    {"tlbCmdResize", "full-screen", 4035, 480, 300, 345, "Full screen (Alt+Tab)", &frmMain::FullScreenCommand, ButtonRow::Toolbar},
    {"tlbCmdSnapshot", "snapshot", 4380, 480, 300, 345, "Snapshot (Alt+S)", &frmMain::SnapshotCommand, ButtonRow::Toolbar},
    {"tlbCmdSnapshotFolder", "snapshot-folder", 4725, 480, 300, 345, "Choose snapshot location and format", &frmMain::SnapshotFolderCommand, ButtonRow::Toolbar},
    {"cmdKeyCalc", "transpose-calculator", 5070, 480, 300, 345, "Transpose calculator", &frmMain::KeyCalcCommand, ButtonRow::Toolbar},
    {"cmdMovieSpeedCalc", "duration-calculator", 5415, 480, 300, 345, "Movie duration calculator", &frmMain::MovieSpeedCalcCommand, ButtonRow::Toolbar},
    {"cmdHelp", "help", 5760, 480, 300, 330, "Help", &frmMain::HelpCommand, ButtonRow::Toolbar},
    {"cmdAbout", "about", 6105, 480, 300, 330, "Help", &frmMain::AboutCommand, ButtonRow::Toolbar},
    // top right and volume
    {"cmdHalvorsk", "web-site", 8010, 105, 1515, 375, "Visit Halvorsk web site", nullptr, ButtonRow::Other},
    {"cmdGainDown", "volume-down", 3195, 5685, 180, 240, "", &frmMain::cmdGainDown_Click, ButtonRow::Other},
    {"cmdGainUp", "volume-up", 3375, 5685, 180, 240, "", &frmMain::cmdGainUp_Click, ButtonRow::Other},
    // large transport buttons
    {"cmdOpen", "open", 180, 7695, 600, 645, "OPEN (ALT+O)", &frmMain::OpenCommand, ButtonRow::Large},
    {"cmdPause", "pause", 795, 7680, 600, 645, "PAUSE (ALT+SPACEBAR)", &frmMain::PauseCommand, ButtonRow::Large},
    {"cmdRewind", "rewind", 1455, 7695, 600, 645, "5 SECONDS BACK (ALT+LEFT ARROW)", &frmMain::RewindCommand, ButtonRow::Large},
    {"cmdLoopWinBack", "loop-window-back", 2085, 7695, 600, 645, "LOOP WINDOW 1 SECOND BACK (SHIFT+LEFT ARROW)", &frmMain::LoopWinBackCommand, ButtonRow::Large},
    {"cmdStop", "stop", 2715, 7695, 600, 645, "STOP (ALT+BACKSPACE)", &frmMain::StopCommand, ButtonRow::Large},
    {"cmdLoopWinForward", "loop-window-forward", 3360, 7695, 600, 645, "LOOP WINDOW 1 SECOND FORWARD (SHIFT+RIGHT ARROW)", &frmMain::LoopWinForwardCommand, ButtonRow::Large},
    {"cmdFForward", "fast-forward", 3990, 7695, 600, 645, "5 SECONDS FORWARD (ALT+RIGHT ARROW)", &frmMain::FForwardCommand, ButtonRow::Large},
    {"cmdPlayLoop", "play-loop", 4620, 7695, 600, 645, "PLAY LOOP (ALT+L)", &frmMain::PlayLoopCommand, ButtonRow::Large},
    {"cmdPlay", "play", 5265, 7695, 600, 645, "PLAY (ALT+P)", &frmMain::PlayCommand, ButtonRow::Large},
    {"cmdSnapshot", "snapshot", 5895, 7695, 600, 645, "SNAPSHOT (ALT+S)", &frmMain::SnapshotCommand, ButtonRow::Large},
    // mark column
    {"cmdAddMark", "add-mark", 6690, 6090, 330, 330, "Add mark (F5)", &frmMain::AddMarkCommand, ButtonRow::Mark},
    {"cmdDeleteMark", "delete-mark", 6690, 6600, 330, 330, "Remove selected mark", &frmMain::cmdDeleteMark_Click, ButtonRow::Mark},
    {"cmdClearMark", "clear-marks", 6690, 7065, 330, 330, "Clear all marks and hide list", &frmMain::ClearMarksCommand, ButtonRow::Mark},
    // step buttons, column by column, top to bottom
    {"cmdTempo10Up", "step-double-up", 7380, 6150, 330, 240, "+1", &frmMain::Tempo10UpCommand, ButtonRow::Step},
    {"cmdTempo1Up", "step-up", 7380, 6405, 330, 195, "+0.1", &frmMain::Tempo1UpCommand, ButtonRow::Step},
    {"cmdTempoReset", "step-reset", 7380, 6630, 330, 240, "Reset", &frmMain::TempoResetCommand, ButtonRow::Step},
    {"cmdTempo1Down", "step-down", 7380, 6900, 330, 195, "-0.1", &frmMain::Tempo1DownCommand, ButtonRow::Step},
    {"cmdTempo10Down", "step-double-down", 7380, 7125, 330, 225, "-1", &frmMain::Tempo10DownCommand, ButtonRow::Step},
    {"cmdPitch12UpSemi", "step-double-up", 8175, 6150, 330, 240, "+12", &frmMain::Pitch12UpSemiCommand, ButtonRow::Step},
    {"cmdPitch1UpSemi", "step-up", 8175, 6405, 330, 195, "+1", &frmMain::Pitch1UpSemiCommand, ButtonRow::Step},
    {"cmdPitchResetSemi", "step-reset", 8175, 6630, 330, 240, "Reset", &frmMain::PitchResetSemiCommand, ButtonRow::Step},
    {"cmdPitch1DownSemi", "step-down", 8190, 6915, 330, 195, "-1", &frmMain::Pitch1DownSemiCommand, ButtonRow::Step},
    {"cmdPitch12DownSemi", "step-double-down", 8175, 7125, 330, 225, "-12", &frmMain::Pitch12DownSemiCommand, ButtonRow::Step},
    {"cmdPitch10UpGrad", "step-double-up", 9000, 6150, 330, 240, "+1", &frmMain::Pitch10UpGradCommand, ButtonRow::Step},
    {"cmdPitch1UpGrad", "step-up", 9000, 6405, 330, 195, "+0.1", &frmMain::Pitch1UpGradCommand, ButtonRow::Step},
    {"cmdPitchResetGrad", "step-reset", 9000, 6630, 330, 240, "Reset", &frmMain::PitchResetGradCommand, ButtonRow::Step},
    {"cmdPitch1DownGrad", "step-down", 9000, 6915, 330, 195, "-0.1", &frmMain::Pitch1DownGradCommand, ButtonRow::Step},
    {"cmdPitch10DownGrad", "step-double-down", 8985, 7110, 330, 225, "-1", &frmMain::Pitch10DownGradCommand, ButtonRow::Step},
    {"cmdRate10Up", "step-double-up", 9810, 6150, 330, 240, "+10", &frmMain::Rate10UpCommand, ButtonRow::Step},
    {"cmdRate1Up", "step-up", 9810, 6405, 330, 195, "+1", &frmMain::Rate1UpCommand, ButtonRow::Step},
    {"cmdRateReset", "step-reset", 9810, 6645, 330, 240, "Reset", &frmMain::RateResetCommand, ButtonRow::Step},
    {"cmdRate1Down", "step-down", 9810, 6915, 330, 195, "-1", &frmMain::Rate1DownCommand, ButtonRow::Step},
    {"cmdRate10Down", "step-double-down", 9810, 7125, 330, 225, "-10", &frmMain::Rate10DownCommand, ButtonRow::Step},
    {"cmdResetAll", "reset-all", 8580, 6585, 330, 330, "Reset all", &frmMain::ResetAllCommand, ButtonRow::Step},
    // below the window's design size
    {"cmdExit", "exit", 7935, 9135, 345, 345, "", nullptr, ButtonRow::Other},
    {"cmdOnlineSupport", "online-support", 8340, 9045, 345, 345, "", nullptr, ButtonRow::Other},
    {"tlbCmdWindowed", "windowed", 9180, 9255, 330, 345, "In window (Esc)", &frmMain::WindowedCommand, ButtonRow::Other},
};

// One row a hotkey: its key combination and the routine it runs.
struct HotkeyRow {
  const char* name;
  QKeyCombination keys;
  // Null would create and store the Hotkey without connecting it; every row here names a routine.
  Command pressed;
};

// Each row becomes its own Hotkey object in bindControls. Key_Up, Shift+Up and Ctrl+Up are three
// separate rows with three different routines.
const HotkeyRow kHotkeys[] = {
    {"htkStop", Qt::ALT | Qt::Key_Backspace, &frmMain::StopCommand},
    {"htkOpen", Qt::ALT | Qt::Key_O, &frmMain::OpenCommand},
    {"htkPause", Qt::ALT | Qt::Key_Space, &frmMain::PauseCommand},
    {"htkRewind", Qt::ALT | Qt::Key_Left, &frmMain::RewindCommand},
    {"htkLoopWinBack", Qt::SHIFT | Qt::Key_Left, &frmMain::LoopWinBackCommand},
    {"htkLoopWinForward", Qt::SHIFT | Qt::Key_Right, &frmMain::LoopWinForwardCommand},
    {"htkFForward", Qt::ALT | Qt::Key_Right, &frmMain::FForwardCommand},
    {"htkReset", Qt::Key_Home, &frmMain::ResetAllCommand},
    {"htkFullScreen", Qt::ALT | Qt::Key_Enter, &frmMain::FullScreenCommand},
    {"htkPlay", Qt::ALT | Qt::Key_P, &frmMain::PlayCommand},
    {"htkPlayLoop", Qt::ALT | Qt::Key_L, &frmMain::PlayLoopCommand},
    {"htkSnapshot", Qt::ALT | Qt::Key_S, &frmMain::SnapshotCommand},
    {"htkOctaveUp", Qt::SHIFT | Qt::Key_Up, &frmMain::Pitch12UpSemiCommand},
    {"htkOctaveDown", Qt::SHIFT | Qt::Key_Down, &frmMain::Pitch12DownSemiCommand},
    {"htkSemitoneUp", Qt::Key_Up, &frmMain::Pitch1UpSemiCommand},
    {"htkSemitoneDown", Qt::Key_Down, &frmMain::Pitch1DownSemiCommand},
    {"htk2CentsUp", Qt::CTRL | Qt::Key_Up, &frmMain::Pitch1UpGradCommand},
    {"htk2CentsDown", Qt::CTRL | Qt::Key_Down, &frmMain::Pitch1DownGradCommand},
    {"htkPitchReset", Qt::Key_End, &frmMain::htkPitchReset_HotkeyPressed},
    {"htkTempo10Down", Qt::Key_Left, &frmMain::Tempo10DownCommand},
    {"htkTempo10Up", Qt::Key_Right, &frmMain::Tempo10UpCommand},
    {"htkTempo1Up", Qt::CTRL | Qt::Key_Right, &frmMain::Tempo1UpCommand},
    {"htkTempo1Down", Qt::CTRL | Qt::Key_Left, &frmMain::Tempo1DownCommand},
    {"htkTempoReset", Qt::ALT | Qt::Key_Home, &frmMain::htkTempoReset_HotkeyPressed},
    {"htkRate10Down", Qt::Key_PageDown, &frmMain::Rate10DownCommand},
    {"htkRate10Up", Qt::Key_PageUp, &frmMain::Rate10UpCommand},
    {"htkRate1Down", Qt::CTRL | Qt::Key_PageDown, &frmMain::Rate1DownCommand},
    {"htkRate1Up", Qt::CTRL | Qt::Key_PageUp, &frmMain::Rate1UpCommand},
    {"htkRateReset", Qt::CTRL | Qt::Key_Home, &frmMain::RateResetCommand},
    {"htkAddMark", Qt::Key_F5, &frmMain::AddMarkCommand},
    {"htkPreviousMark", Qt::Key_F6, &frmMain::htkPreviousMark_HotkeyPressed},
    {"htkGoToSameMark", Qt::Key_F7, &frmMain::htkGoToSameMark_HotkeyPressed},
    {"htkNextMark", Qt::Key_F8, &frmMain::htkNextMark_HotkeyPressed},
};

// The design canvas holds everything, also what lies below the visible part.
constexpr int kCanvasWidth = 10770;
// The window's client height is 8535 or 8520 twips, so the hotkey frames at tops of 8850 and more,
// and the buttons at 9045 and more, lie below the visible part.
constexpr int kCanvasHeight = 11400;



}  // namespace

// The player comes from the caller; buildLayout reparents it into the canvas, so the window's
// widget tree owns it from then on.
frmMain::frmMain(Edition edition, Platform& platform, MoviePlayerBase* player, QWidget* parent)
    : QMainWindow(parent),
      dlgVideo(platform.dialogs),
      dlgSave(platform.dialogs),
      edition_(edition),
      platform_(platform) {
  g_instance = this;
  // Closing runs closeEvent and Unload but does not delete the window; its owner keeps it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(AppTitle());
  setWindowIcon(ProgramIcon());
  // Sizable, with a minimise box but no maximise box.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  // Nothing else gives the keyboard to the window where no window manager runs.
  window_focus::ActivateOnFirstShow(this);

  // Must be set before buildLayout, which reparents and places the player, and before
  // bindControls, which connects its signals.
  MoviePlayer = player;
  buildLayout();
  bindControls();

  // The width is kCanvasWidth. Only the Classic edition calls setMenuBar, so only there does
  // menuWidget() return a bar whose height is added above the client area; otherwise the SmartMenu
  // sits on the canvas and menuHeight is 0.
  const int clientHeight = edition_ == Edition::Classic ? 8535 : 8520;
  const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  resize(Tw(10770), Tw(clientHeight) + menuHeight);
}

frmMain::~frmMain() {
  if (g_instance == this) g_instance = nullptr;
}

frmMain* frmMain::instance() { return g_instance; }

QString frmMain::AppTitle() const { return QStringLiteral("Tunevane"); }

int frmMain::Tw(int twips) const { return design::Tw(twips, this); }

// Null for any name that is not in kButtons, so callers must use names from the table.
PictureButton* frmMain::button(const QString& name) const { return buttons_.value(name, nullptr); }

Hotkey* frmMain::hotkey(const QString& name) const { return hotkeys_.value(name, nullptr); }

void frmMain::buildLayout() {
  using design::AddLabel;
  using design::Place;
  constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignTop;
  const bool classic = edition_ == Edition::Classic;
  // The canvas has a fixed size and sits inside a plain viewport that is the central widget. A
  // window smaller than the canvas clips it rather than shrinking the widgets.
  canvas_ = new QWidget(this);
  canvas_->setObjectName(QStringLiteral("clientArea"));
  canvas_->setFont(design::DesignFont());
  canvas_->setFixedSize(Tw(kCanvasWidth), Tw(kCanvasHeight));
  // The canvas is larger than the window's client area: what lies below the
  // design size stays out of view unless the user enlarges the window.
  auto* viewport = new QWidget(this);
  canvas_->setParent(viewport);
  setCentralWidget(viewport);

  if (classic) {
    setMenuBar(new QMenuBar(this));
    BuildClassicMenu();
  } else {
    // Starts 30 twips above the canvas top and spans the full design width; resizeEvent widens it
    // further when the window grows.
    SmartMenuXP1 = new SmartMenu(canvas_);
    SmartMenuXP1->setFont(design::DesignFont());
    // Placed where designed and as wide as the window, so its line runs
    // under the whole top edge as a window's own menu bar does.
    Place(SmartMenuXP1, QStringLiteral("SmartMenuXP1"), 0, -30, kCanvasWidth, 375);
  }

  lblPreviewTime =
      AddLabel(canvas_, QStringLiteral("lblPreviewTime"), QStringLiteral("0:00:00:00"), 7395, 615, 2835, 435);
  lblPreviewTime->setFont(design::DesignFont(QStringLiteral("BankGothic Md BT"), 21.75));
  QPalette timePalette = lblPreviewTime->palette();
  timePalette.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
  lblPreviewTime->setPalette(timePalette);

  MoviePlayer->setParent(canvas_);
  Place(MoviePlayer, QStringLiteral("MoviePlayer"), 255, 975, 6225, 4635);

  Label9 = AddLabel(canvas_, QStringLiteral("Label9"), QStringLiteral("Volume :"), 2550, 5715, 645, 210);
  Label7 = AddLabel(canvas_, QStringLiteral("Label7"), QStringLiteral("Position :"), 285, 5925, 1185, 195);
  Label1 = AddLabel(canvas_, QStringLiteral("Label1"), QStringLiteral("Begin position :"), 285, 6397, 1875, 255);
  Label6 = AddLabel(canvas_, QStringLiteral("Label6"), QStringLiteral("End position :"), 285, 6930, 1845, 255);
  // The three time sliders share a left of 150, a width of 6450 and a height of 300 twips, and
  // differ only in top.
  auto placeTime = [this](TimeSlider*& s, const char* name, int top) {
    s = new TimeSlider(canvas_);
    Place(s, QLatin1String(name), 150, top, 6450, 300);
  };
  placeTime(sldPosition, "sldPosition", 6105);
  placeTime(sldBegin, "sldBegin", 6615);
  placeTime(sldEnd, "sldEnd", 7110);

  // Used only in the button loop for Step and Mark rows; the mark list and its label keep their
  // designed tops.
  const int markDrop = classic ? 60 : 0;
  lblMark = AddLabel(canvas_, QStringLiteral("lblMark"), QStringLiteral("Mark list"), 6525, 1485, 645, 240);
  lstMark = new QListWidget(canvas_);
  Place(lstMark, QStringLiteral("lstMark"), 6533, 2070, 645, 3540);
  lstMark->setToolTip(QStringLiteral("Click list item to play from specified position"));
  lstMark->setSortingEnabled(false);
  lstMark->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The designed list is just wide enough for h:mm:ss; spend no pixels on padding.
  lstMark->setTextElideMode(Qt::ElideNone);
  lstMark->setStyleSheet(QStringLiteral("QListWidget { padding: 0px; } QListWidget::item { padding: 0px 1px; }"));

  // Setting sliders with their headings and value labels.
  Label5 = AddLabel(canvas_, QStringLiteral("Label5"), QStringLiteral("Tempo"), 7230, 1485, 600, 225);
  Label2 =
      AddLabel(canvas_, QStringLiteral("Label2"), QStringLiteral("Pitch semitones"), 7950, 1410, 705, 375, kCentred);
  Label3 = AddLabel(canvas_, QStringLiteral("Label3"), QStringLiteral("Pitch gradual"), 8805, 1410, 735, 405, kCentred);
  Label4 = AddLabel(canvas_, QStringLiteral("Label4"), QStringLiteral("Tempo pitch"), 9645, 1410, 630, 465, kCentred);
  // The fallback face runs a little wider than the designed one: give the
  // centred two-line headings a few pixels each side so no word is cut.
  for (QLabel* l : {Label2, Label3, Label4}) {
    l->setWordWrap(true);
    // Each box grows by 60 twips on either side and keeps its centre, so Label2's 705-twip width
    // becomes 825.
    l->setGeometry(l->geometry().adjusted(-Tw(60), 0, Tw(60), 0));
  }
  Label2->setToolTip(QStringLiteral("Click to calculate desired key"));
  auto placeValue = [this](ValueSlider*& s, const char* name, int left, int min, int max, int value) {
    s = new ValueSlider(min, max, value, canvas_);
    Place(s, QLatin1String(name), left, 1950, 480, 3675);
  };
  // Ranges as minimum, maximum and start: tempo −80..80, semitones −12..12, gradual −600..600,
  // speed 10..190 starting at 100.
  placeValue(sldTempo, "sldTempo", 7305, -80, 80, 0);
  placeValue(sldPitchSemi, "sldPitchSemi", 8100, -12, 12, 0);
  placeValue(sldPitchGrad, "sldPitchGrad", 8925, -600, 600, 0);
  placeValue(sldSpeed, "sldSpeed", 9735, 10, 190, 100);
  // Disabled, so the user cannot drag it; only its step buttons change the value.
  sldSpeed->setEnabled(false);
  sldSpeed->setToolTip(QStringLiteral("Use buttons to change tempo-pitch"));
  lblTempo = AddLabel(canvas_, QStringLiteral("lblTempo"), QStringLiteral("100%"), 7305, 5655, 510, 255, kCentred);
  lblPitchSemi =
      AddLabel(canvas_, QStringLiteral("lblPitchSemi"), QStringLiteral("0"), 8130, 5655, 390, 210, kCentred);
  lblPitchGrade =
      AddLabel(canvas_, QStringLiteral("lblPitchGrade"), QStringLiteral("0"), 8910, 5655, 495, 255, kCentred);
  lblRate = AddLabel(canvas_, QStringLiteral("lblRate"), QStringLiteral("100%"), 9765, 5655, 480, 255, kCentred);

  // For example, in Classic tlbCmdOpen's left of 240 becomes 270, and cmdTempo10Up's top of 6150
  // becomes 6210.
  for (const ButtonRow& row : kButtons) {
    int left = row.left;
    int top = row.top;
    if (classic && row.group == ButtonRow::Toolbar) left += 30;
    if (classic && (row.group == ButtonRow::Step || row.group == ButtonRow::Mark)) top += markDrop;
    const QString name = QLatin1String(row.name);
    buttons_.insert(name, design::AddPictureButton(canvas_, name, QLatin1String(row.picture), left, top, row.width,
                                                   row.height, QString::fromUtf8(row.tip)));
  }
  // Must come after the loop, since button() finds only buttons already inserted.
  if (classic) button(QStringLiteral("tlbCmdOpen"))->setToolTip(QStringLiteral("Open audio file (Alt+O)"));

  // Frames that hold the hotkeys, out of view below the design size.
  struct FrameRow { const char* name; const char* caption; int left, top, width, height; };
  const FrameRow frames[] = {
      {"Frame1", "Hotkeys File", 270, 8850, 5310, 780},  {"Frame4", "Hotkeys Rate", 270, 9645, 2670, 810},
      {"Frame3", "Hotkeys Tempo", 3030, 9675, 2850, 780}, {"Frame2", "Hotkeys Pitch", 270, 10530, 3750, 795},
      {"Frame5", "Hotkeys Mark", 4290, 10530, 2175, 795},
  };
  for (const FrameRow& f : frames) {
    QLabel* frame = AddLabel(canvas_, QLatin1String(f.name), QLatin1String(f.caption), f.left, f.top, f.width, f.height,
                             Qt::AlignLeft | Qt::AlignTop);
    frame->setFrameShape(QFrame::Box);
    // Sends each frame below its sibling widgets, so widgets that overlap the box are drawn over
    // it.
    frame->lower();
  }

  // Hidden until the first mark is added.
  for (QWidget* w : std::initializer_list<QWidget*>{lblMark, lstMark, button(QStringLiteral("cmdDeleteMark")),
                                                   button(QStringLiteral("cmdClearMark"))})
    w->hide();
}

// Must run after buildLayout, because button() reads buttons_, which buildLayout fills; a name
// missing from it would give a null sender.
void frmMain::bindControls() {
  // The web-site button does something in Tunevane only.
  if (edition_ == Edition::Tunevane)
    connect(button(QStringLiteral("cmdHalvorsk")), &PictureButton::Click, this, &frmMain::WebSiteCommand);
  for (const ButtonRow& row : kButtons) {
    if (!row.click) continue;
    const Command cmd = row.click;
    // The member pointer is copied into each lambda, so every row gets its own connection to the
    // routine it names.
    connect(button(QLatin1String(row.name)), &PictureButton::Click, this, [this, cmd] { (this->*cmd)(); });
  }
  for (const HotkeyRow& row : kHotkeys) {
    // Parented to the window, which owns every Hotkey. hotkeys_ only indexes them by name for
    // hotkey().
    auto* h = new Hotkey(row.keys, this);
    h->setObjectName(QLatin1String(row.name));
    hotkeys_.insert(QLatin1String(row.name), h);
    if (!row.pressed) continue;
    const Command cmd = row.pressed;
    connect(h, &Hotkey::HotkeyPressed, this, [this, cmd] { (this->*cmd)(); });
  }
  connect(MoviePlayer, &MoviePlayerBase::PositionChanged, this, &frmMain::MoviePlayer_PositionChanged);
  connect(MoviePlayer, &MoviePlayerBase::VideoActivated, this, &frmMain::MoviePlayer_VideoActivated);
  connect(sldPosition, &TimeSlider::DragStarted, this, &frmMain::sldPosition_DragStarted);
  connect(sldPosition, &TimeSlider::DragEnded, this, &frmMain::sldPosition_DragEnded);
  connect(sldTempo, &ValueSlider::ValueChanged, this, &frmMain::sldTempo_ValueChanged);
  connect(sldPitchSemi, &ValueSlider::ValueChanged, this, &frmMain::sldPitchSemi_ValueChanged);
  connect(sldPitchGrad, &ValueSlider::ValueChanged, this, &frmMain::sldPitchGrad_ValueChanged);
  connect(sldSpeed, &ValueSlider::ValueChanged, this, &frmMain::sldSpeed_ValueChanged);
  // itemClicked's item argument is dropped; lstMark_Click takes none.
  connect(lstMark, &QListWidget::itemClicked, this, [this] { lstMark_Click(); });
}

// Drops the program's own name and joins the rest with single spaces. For example, {"tunevane",
// "My", "clip.mp4"} gives "My clip.mp4". Quotes are kept here and removed by Load.
QString frmMain::CommandLineFromArguments(const QStringList& arguments) {
  return arguments.mid(1).join(QLatin1Char(' '));
}

QString frmMain::CommandLineFromArguments(int argc, const char* const* argv) {
  // Each argument as the file system would read it, so a file name that is
  // not valid UTF-8 still opens its file.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << file_name::Decode(QByteArray(argv[i]));
  return CommandLineFromArguments(arguments);
}

void frmMain::setUpTimeSliders() {
  // D is read anew for each maximum, as the player may refine its duration.
  for (TimeSlider* s : {sldPosition, sldBegin, sldEnd}) {
    s->setMin(0);
    s->setMax(RoundHalfEven(MoviePlayer->Duration()));
    s->setValue(s == sldEnd ? s->max() : 0);
  }
}

// Only the Tunevane edition builds its menu here; Classic built its menu bar in buildLayout. An
// empty command line opens nothing but still reads the snapshot settings.
void frmMain::Load(const QString& commandLine) {
  if (edition_ == Edition::Tunevane) BuildMenu();
  ReadSnapshotSettings();

  if (commandLine.isEmpty()) return;
  QString path = commandLine;
  // Every quote is removed, wherever it stands. "\"My clip.mp4\"" becomes My clip.mp4, and a
  // command line of only quotes leaves an empty path that is passed on as it is.
  path.remove(QLatin1Char('"'));
  // A name relative to the folder the program was started from would mean
  // something else to every later reader (an excerpt file stores it): hold
  // it as the absolute path it means now.
  if (!path.isEmpty()) path = QDir::current().absoluteFilePath(path);

  MoviePlayer->setPreOpenFlag(true);
  MoviePlayer->setMediaFile(path);
  // A positive duration is the only sign of success checked here; otherwise the sliders keep their
  // earlier range and nothing plays.
  if (MoviePlayer->Duration() > 0) {
    setUpTimeSliders();
    MoviePlayer->setVolume(0);
    MoviePlayer->Play();
  }
}

void frmMain::Unload() {
  // closeEvent can run more than once, and the guard makes the media close and the sweep of
  // windows happen only the first time.
  if (unloaded_) return;
  unloaded_ = true;
  MoviePlayer->CloseMedia();
  // Every other open window goes too, last opened first.
  // Closing one window may take others with it (the full-screen picture
  // returns into this window), so hold them weakly.
  QList<QPointer<QWidget>> windows;
  // The list is copied first because closing windows changes the set of top-level widgets. A
  // QPointer becomes null when its widget has been deleted by an earlier close.
  for (QWidget* w : QApplication::topLevelWidgets()) windows.append(w);
  for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
    QWidget* w = *it;
    if (w && w != this && w->isVisible()) w->close();
  }
}

void frmMain::showEvent(QShowEvent* event) {
  // Centres only on the first showing; later showings keep wherever the user moved the window.
  if (!centred_) {
    centred_ = true;
    design::CentreOnScreen(this);
  }
  QMainWindow::showEvent(event);
}

void frmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // SmartMenuXP1 exists only outside the Classic edition, so a Classic window never widens its
  // canvas.
  if (!SmartMenuXP1) return;
  // A window widened past its design size: the bar, and the canvas that
  // holds it, follow.
  const int wanted = std::max(Tw(kCanvasWidth), width());
  // The canvas and bar only ever grow. Narrowing the window again leaves them wide, with the
  // excess clipped by the viewport.
  if (canvas_->width() < wanted) canvas_->setFixedWidth(wanted);
  if (SmartMenuXP1->width() < wanted) SmartMenuXP1->resize(wanted, SmartMenuXP1->height());
}

// The close is always accepted; Unload's guard keeps repeated closes from doing its work twice.
void frmMain::closeEvent(QCloseEvent* event) {
  Unload();
  event->accept();
}
