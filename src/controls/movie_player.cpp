#include "controls/movie_player.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "controls/media/still_writer.h"
#include "controls/movie_player_surface.h"
#include "platform/file_name.h"

namespace {

// PositionChanged comes at least this often while playing.
constexpr int kReportMs = 30;
constexpr int kTickMs = 10;

QString FormatTime(double seconds) {
  // Whatever length a damaged file claims, and NaN, stay within the range.
  const double shown = seconds > 0.0 ? std::min(seconds, 1e15) : 0.0;
  const auto total = static_cast<long long>(shown);
  return QString::asprintf("%lld:%02lld", total / 60, total % 60);
}

}  // namespace

MoviePlayer::MoviePlayer(QWidget* parent, AudioOutput output)
    : MoviePlayerBase(parent), player_(output) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  surface_ = new MovieSurface(this);
  layout_->addWidget(surface_);
  connect(surface_, &MovieSurface::DoubleClicked, this, &MoviePlayer::VideoActivated);
  // Pictures are prepared at the size they are drawn; wherever the surface
  // goes (full screen or back), its size reaches the engine from here.
  connect(surface_, &MovieSurface::AreaChanged, this,
          [this](QSize area) { player_.SetPictureArea(area.width(), area.height()); });
  connect(surface_, &MovieSurface::EscapePressed, this, [this] { SetFullScreen(false); });
  // Queued: the surface's window must not be taken apart inside its own
  // close event.
  connect(surface_, &MovieSurface::CloseRequested, this, [this] { SetFullScreen(false); }, Qt::QueuedConnection);
  tick_.setTimerType(Qt::PreciseTimer);
  tick_.setInterval(kTickMs);
  connect(&tick_, &QTimer::timeout, this, &MoviePlayer::OnTick);
  since_report_.start();
}

MoviePlayer::~MoviePlayer() {
  tick_.stop();
  // No reparenting here: the windows around us may be half destroyed. A
  // full-screen surface is a window of its own that no parent deletes.
  if (full_screen_) delete surface_;
  player_.Close();
}

double MoviePlayer::Duration() const { return player_.Duration(); }
double MoviePlayer::Position() const { return player_.Position(); }

void MoviePlayer::setVolume(int volume) {
  volume_ = std::clamp(volume, -10000, 0);
  player_.SetVolume(volume_);
}

void MoviePlayer::setRate(double rate) {
  if (!std::isfinite(rate) || rate <= 0.0) return;
  rate_ = rate;
  player_.SetRate(rate);
}

void MoviePlayer::SetPitch(std::int16_t semitones) {
  player_.SetPitch(semitones);
}

void MoviePlayer::SetTempo(std::int16_t percent) {
  player_.SetTempo(percent);
}

void MoviePlayer::setMediaFile(const QString& path) {
  // An empty name opens nothing, so it closes nothing either: the open
  // dialog hands one over when the user cancels it at its first use, and the
  // video playing then must go on as it was (MediaFile still names it).
  if (path.isEmpty()) return;
  path_ = path;
  seek_unreported_ = false;
  std::string reason;
  const bool opened = player_.Open(file_name::Encode(path).toStdString(), &reason);
  surface_->SetPicture(nullptr);
  if (opened) {
    error_.clear();
    surface_->SetMessage(QString());
    tick_.start();
  } else {
    error_ = QString::fromStdString(reason);
    surface_->SetMessage(tr("This file cannot be played.\n%1").arg(error_));
    tick_.stop();
  }
}

void MoviePlayer::CloseMedia() {
  tick_.stop();
  player_.Close();
  seek_unreported_ = false;
  still_ = {};
  surface_->SetPicture(nullptr);
  surface_->SetMessage(QString());
  error_.clear();
}

void MoviePlayer::Play() {
  player_.Play();
  since_report_.restart();
}

void MoviePlayer::Pause() { player_.Pause(); }
void MoviePlayer::Stop() { player_.Stop(); }
void MoviePlayer::SetPosition(double seconds) {
  if (player_.Seek(seconds)) seek_unreported_ = true;
}

void MoviePlayer::OnTick() { Present(player_.Tick(), false); }

void MoviePlayer::Present(const media::Player::TickResult& result, bool force_report) {
  if (result.new_picture) {
    surface_->SetPicture(player_.Picture());
    still_ = {};  // only a snapshot's second write wants it, and that comes before the next picture
  }
  if (result.reached_end) {
    ReportPosition(player_.Position());  // once more at the end
    return;
  }
  if (IsPlaying()) {
    if (force_report || since_report_.elapsed() >= kReportMs) ReportPosition(player_.Position());
  } else if (seek_unreported_ && !player_.PicturePending()) {
    // Nothing else would tell where it stands now. Whoever handles the
    // report may seek again; to the same place, that raises nothing more.
    ReportPosition(player_.Position());
  }
}

void MoviePlayer::ReportPosition(double position) {
  since_report_.restart();
  seek_unreported_ = false;
  Q_EMIT PositionChanged(position, FormatTime(position));
}

int MoviePlayer::PullAudio(float* interleaved, int frames) {
  const int produced = player_.PullAudio(interleaved, frames);
  const bool was_playing = IsPlaying();
  const media::Player::TickResult result = player_.Tick();
  Present(result, was_playing);
  return produced;
}

std::vector<float> MoviePlayer::PullAudio(int frames) {
  std::vector<float> samples(static_cast<std::size_t>(std::max(0, frames)) * media::kOutputChannels);
  const int produced = PullAudio(samples.data(), frames);
  samples.resize(static_cast<std::size_t>(produced) * media::kOutputChannels);
  return samples;
}

QImage MoviePlayer::CurrentImage() const {
  const media::VideoFramePtr picture = player_.Picture();
  if (!picture) return QImage();
  const media::FullPicture whole = media::ConvertFullPicture(*picture, AV_PIX_FMT_BGRA);
  if (!whole.pixels) return QImage();
  return QImage(whole.pixels.Data(), whole.size.width, whole.size.height, whole.stride, QImage::Format_RGB32).copy();
}

QWidget* MoviePlayer::VideoSurface() const { return surface_; }

bool MoviePlayer::WaitForPicture() {
  // Right after SetPosition the new picture is a few decoded frames away; a
  // snapshot taken then should show the new position, not the old one.
  QElapsedTimer waited;
  waited.start();
  constexpr qint64 kMostMs = 2000;
  while (player_.PicturePending() && waited.elapsed() < kMostMs) {
    Present(player_.Tick(), false);
    if (player_.PicturePending())
      player_.WaitForPictures(std::chrono::milliseconds(std::max<qint64>(1, kMostMs - waited.elapsed())));
  }
  return player_.Picture() != nullptr;
}

bool MoviePlayer::WriteFrame(const QString& path, int format) {
  if (!player_.IsOpen() || format < 0 || format > 4 || !WaitForPicture()) return false;
  // The whole frame as it looks (display aspect), not the picture as drawn.
  const media::SourceFrame& source = player_.Picture()->source;
  const bool converted = still_.pixels && !still_of_.expired() && !still_of_.owner_before(source) &&
                         !source.owner_before(still_of_);
  if (!converted) {
    still_ = media::ConvertFullPicture(*player_.Picture(), AV_PIX_FMT_RGB24);
    still_of_ = source;
  }
  if (!still_.pixels) return false;
  return media::WriteStill(QFile::encodeName(path).toStdString(), static_cast<media::StillFormat>(format),
                           still_.pixels.Data(), still_.size.width, still_.size.height, still_.stride);
}

void MoviePlayer::SaveSnapshot(const QString& path, std::int16_t format) {
  // The window leaves its snapshot folder to us and never makes it; a
  // first snapshot into a folder that is not there yet must not vanish.
  if (player_.IsOpen()) QDir().mkpath(QFileInfo(path).absolutePath());
  WriteFrame(path, format);
}

bool MoviePlayer::SaveFrameBitmap(const QString& path) {
  return WriteFrame(path, static_cast<int>(media::StillFormat::Bmp));
}

void MoviePlayer::SetFullScreen(bool on) {
  if (on == full_screen_) return;
  full_screen_ = on;
  if (on) {
    // The keyboard goes back where it was when the picture returns.
    focus_before_ = QApplication::focusWidget();
    // Lift the picture out into a window of its own, covering the screen.
    layout_->removeWidget(surface_);
    surface_->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    surface_->setFocusPolicy(Qt::StrongFocus);
    // Cover the screen the player is on ourselves as well: without a window
    // manager the full-screen request alone leaves the window at its old size.
    if (QScreen* screen = this->screen()) surface_->setGeometry(screen->geometry());
    surface_->showFullScreen();
    surface_->activateWindow();
    surface_->setFocus();
  } else {
    // The window we sit in takes the keyboard again at once, also where no
    // window manager hands activation back when the full-screen one goes.
    // Asked before the full-screen window goes, so the focus never rests
    // on a window that no longer exists.
    QWidget* top = window();
    if (top->isVisible()) {
      top->raise();
      top->activateWindow();
    }
    surface_->hide();
    surface_->setParent(this, Qt::Widget);
    surface_->setFocusPolicy(Qt::ClickFocus);
    layout_->addWidget(surface_);
    surface_->show();
    if (top->isVisible()) {
      // When the full-screen window had the keyboard, Qt gives it to the
      // window the surface now sits in without making that window the
      // active one: widgets would then see no focus and no active window.
      if (QGuiApplication::focusWindow() == top->windowHandle() && QApplication::activeWindow() != top)
        QApplication::setActiveWindow(top);
      if (focus_before_ && focus_before_->window() == top && focus_before_->isVisible())
        focus_before_->setFocus(Qt::OtherFocusReason);
    }
    focus_before_.clear();
  }
}
