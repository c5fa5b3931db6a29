#pragma once

#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <cstdint>
#include <memory>

#include "controls/movie_player_base.h"
#include "controls/picture_button.h"
#include "controls/smart_menu.h"
#include "controls/time_slider.h"
#include "controls/value_slider.h"
#include "platform/platform.h"
#include "player/edition.h"

// The main window: hosts the player control, the seven sliders, the time label,
// the mark list and every button, and owns the transport state. Command
// routines are split over transport.cpp, position.cpp, settings_sliders.cpp,
// marks.cpp and excerpt.cpp by concern.
class Hotkey;

class frmMain : public QMainWindow {
  Q_OBJECT
 public:
  // Takes ownership of player.
  frmMain(Edition edition, Platform& platform, MoviePlayerBase* player, QWidget* parent = nullptr);
  ~frmMain() override;

  // The one main window of the run; the excerpt module and the other windows reach it here.
  static frmMain* instance();

  Edition edition() const { return edition_; }
  Platform& platform() { return platform_; }
  // The application's title, the same in both programs: the main window's
  // caption, the about box's title and every message box's title.
  QString AppTitle() const;

  // Twips (1/1440 inch) to pixels at the screen's logical DPI.
  int Tw(int twips) const;

  // Start-up, before the window first shows. commandLine is the text after
  // the program's name.
  void Load(const QString& commandLine);
  // Shut-down: releases the media and unloads every open window.
  void Unload();
  // The program's arguments joined the way a command line holds them.
  static QString CommandLineFromArguments(const QStringList& arguments);
  static QString CommandLineFromArguments(int argc, const char* const* argv);

  // --- transport (transport.cpp)
  void OpenCommand();
  void PlayCommand();
  void PlayLoopCommand();
  void PauseCommand();
  void StopCommand();
  void RewindCommand();
  void FForwardCommand();
  void FullScreenCommand();
  void WindowedCommand();
  void cmdGainDown_Click();
  void cmdGainUp_Click();
  void MoviePlayer_VideoActivated();

  // --- position display and loop window (position.cpp)
  static QString FormatPlayTime(double position);
  void MoviePlayer_PositionChanged(double position, const QString& text);
  void sldPosition_DragStarted();
  void sldPosition_DragEnded();
  void LoopWinBackCommand();
  void LoopWinForwardCommand();

  // --- tempo, pitch and rate (settings_sliders.cpp)
  void sldTempo_ValueChanged();
  void sldPitchSemi_ValueChanged();
  void sldPitchGrad_ValueChanged();
  void sldSpeed_ValueChanged();
  void Tempo10UpCommand();
  void Tempo1UpCommand();
  void TempoResetCommand();
  void Tempo1DownCommand();
  void Tempo10DownCommand();
  void Pitch12UpSemiCommand();
  void Pitch1UpSemiCommand();
  void PitchResetSemiCommand();
  void Pitch1DownSemiCommand();
  void Pitch12DownSemiCommand();
  void Pitch10UpGradCommand();
  void Pitch1UpGradCommand();
  void PitchResetGradCommand();
  void Pitch1DownGradCommand();
  void Pitch10DownGradCommand();
  void Rate10UpCommand();
  void Rate1UpCommand();
  void RateResetCommand();
  void Rate1DownCommand();
  void Rate10DownCommand();
  void ResetAllCommand();
  void htkPitchReset_HotkeyPressed();
  void htkTempoReset_HotkeyPressed();

  // --- marks (marks.cpp)
  void AddMarkCommand();
  void ClearMarksCommand();
  void cmdDeleteMark_Click();
  void lstMark_Click();
  void htkPreviousMark_HotkeyPressed();
  void htkGoToSameMark_HotkeyPressed();
  void htkNextMark_HotkeyPressed();
  static double MarkToSeconds(const QString& mark);
  static QString MarkText(const QString& runningTime);

  // --- excerpt files (excerpt.cpp)
  void SaveExcerptCommand();
  void LoadExcerptCommand();

  // --- snapshots (src/snapshots/)
  void SnapshotCommand();
  void SnapshotFolderCommand();
  // Start-up: the snapshot folder and format from the settings.
  void ReadSnapshotSettings();

  // --- calculators (src/calculators/)
  void KeyCalcCommand();
  void MovieSpeedCalcCommand();

  // --- help, web page and about box (help.cpp)
  void HelpCommand();
  void WebSiteCommand();
  void AboutCommand();

  // --- menus (menus.cpp): one table for the menu bar control's items
  // (Tunevane) and the standard menu bar (TunevaneClassic)
  void BuildMenu();
  void BuildClassicMenu();

  // --- state
  bool looping = false;      // loop play is on
  bool paused = false;       // the pause toggle of PauseCommand
  std::int16_t markIndex = 0;  // the current mark of F6/F7/F8

  // --- controls
  MoviePlayerBase* MoviePlayer = nullptr;
  SmartMenu* SmartMenuXP1 = nullptr;  // Tunevane only
  void SmartMenuXP1_ItemClicked(int id);
  TimeSlider* sldPosition = nullptr;
  TimeSlider* sldBegin = nullptr;
  TimeSlider* sldEnd = nullptr;
  ValueSlider* sldTempo = nullptr;
  ValueSlider* sldPitchSemi = nullptr;
  ValueSlider* sldPitchGrad = nullptr;
  ValueSlider* sldSpeed = nullptr;
  QLabel* lblPreviewTime = nullptr;
  QLabel* lblTempo = nullptr;
  QLabel* lblPitchSemi = nullptr;
  QLabel* lblPitchGrade = nullptr;
  QLabel* lblRate = nullptr;
  QLabel* lblMark = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label9 = nullptr;
  QListWidget* lstMark = nullptr;
  CommonDialog dlgVideo;
  CommonDialog dlgSave;

  // Every picture button by its name (tlbCmdOpen, cmdPlay, cmdTempo10Up, ...).
  PictureButton* button(const QString& name) const;
  // Every hotkey control by its name (htkOpen, htkSemitoneUp, ...).
  Hotkey* hotkey(const QString& name) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildLayout();
  void bindControls();
  void setUpTimeSliders();  // 0..D, position and begin at 0, end at its max
  void seekToMark(int index);

  Edition edition_;
  Platform& platform_;
  QWidget* canvas_ = nullptr;
  QHash<QString, PictureButton*> buttons_;
  QHash<QString, Hotkey*> hotkeys_;
  bool unloaded_ = false;
  bool centred_ = false;
  bool excerptFileOpen_ = false;  // the one file slot the excerpt reader and writer share
  friend struct ExcerptFileSlot;
};
