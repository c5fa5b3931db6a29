// Open and transport commands of the main window.
#include "player/frm_main.h"

namespace {
const char kVideoFilter[] =
    "All Supported Files |*.mpg;*.mpeg;*.wmv;*.avi;*.mov;*.mp4;*.3gp;*.flv;*.vob|DVD video files (*.vob)|*.vob|"
    "FLV (*.flv)|*.flv|mpg (*.mpg)|*.mpg|mpeg (*.mpeg)|*.mpeg|wmv (*.wmv)|*.wmv|avi (*.avi)|*.avi|"
    "mov (*.mov)|*.mov|mp4 (*.mp4)|*.mp4|3gp (*.3gp)|*.3gp|All Files (*.*)|*.*";
constexpr int kVolumeStep = 500;
constexpr int kSilent = -10000;
}  // namespace

void frmMain::OpenCommand() {
  dlgVideo.Filter = QString::fromLatin1(kVideoFilter);
  // A cancel opens nothing and changes nothing: the name the shared dialog
  // still holds may be an excerpt file chosen for loading, and reopening
  // even the same video would throw away where the user was.
  if (!dlgVideo.ShowOpen()) return;
  MoviePlayer->setPreOpenFlag(true);
  const QString name = dlgVideo.FileName;
  MoviePlayer->setMediaFile(name);
  if (MoviePlayer->Duration() > 0) {
    if (edition_ == Edition::Tunevane) ClearMarksCommand();
    setUpTimeSliders();
  }
  MoviePlayer->setVolume(0);
  MoviePlayer->Play();
}

void frmMain::PlayCommand() {
  paused = false;
  looping = false;
  MoviePlayer->Play();
}

void frmMain::PlayLoopCommand() {
  paused = false;
  looping = true;
  MoviePlayer->Play();
}

void frmMain::PauseCommand() {
  // A toggle of its own: the player's state is not consulted.
  if (paused)
    MoviePlayer->Play();
  else
    MoviePlayer->Pause();
  paused = !paused;
}

void frmMain::StopCommand() {
  MoviePlayer->Stop();
  sldPosition->setValue(sldBegin->value());
  looping = false;
  MoviePlayer->SetPosition(static_cast<double>(sldBegin->value()));
  lblPreviewTime->setText(FormatPlayTime(MoviePlayer->Position()));
}

void frmMain::RewindCommand() {
  const double position = MoviePlayer->Position();
  if (position - 5 > 0) MoviePlayer->SetPosition(position - 5);
}

void frmMain::FForwardCommand() {
  const double position = MoviePlayer->Position();
  if (MoviePlayer->Duration() > position + 5) MoviePlayer->SetPosition(position + 5);
}

void frmMain::cmdGainDown_Click() {
  const std::int32_t volume = MoviePlayer->Volume();
  if (volume - kVolumeStep >= kSilent) MoviePlayer->setVolume(volume - kVolumeStep);
}

void frmMain::cmdGainUp_Click() {
  const std::int32_t volume = MoviePlayer->Volume();
  if (volume + kVolumeStep <= 0) MoviePlayer->setVolume(volume + kVolumeStep);
}

void frmMain::FullScreenCommand() { MoviePlayer->SetFullScreen(true); }

void frmMain::WindowedCommand() { MoviePlayer->SetFullScreen(false); }

void frmMain::MoviePlayer_VideoActivated() { MoviePlayer->SetFullScreen(true); }
