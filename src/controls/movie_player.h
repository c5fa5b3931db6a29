#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

#include "controls/movie_player_base.h"
#include "controls/media/player.h"

class MovieSurface;
class QVBoxLayout;

// The player control on the real engine. The engine never calls into Qt: a
// precise 10 ms timer on the UI thread asks it for due pictures, the
// position and the end of the media, and raises PositionChanged from there:
// every 30 ms while playing, once at the end, and once after a seek that
// lands while not playing (when its picture is shown), so whatever follows
// the reports agrees with the picture. A seek to where the player is held
// already, its picture shown, changes nothing and raises nothing. A closed
// or replaced file leaves nothing behind to report, so no event of an old
// file can arrive late.
//
// PreOpenFlag is accepted and ignored: opening already reads the file's
// streams before it returns, so there is nothing to prepare beforehand.
class MoviePlayer : public MoviePlayerBase {
  Q_OBJECT
 public:
  using AudioOutput = media::AudioOutput;

  explicit MoviePlayer(QWidget* parent = nullptr, AudioOutput output = AudioOutput::Device);
  ~MoviePlayer() override;

  double Duration() const override;
  int Volume() const override { return volume_; }
  void setVolume(int volume) override;
  QString MediaFile() const override { return path_; }
  void setMediaFile(const QString& path) override;
  void setRate(double rate) override;
  void setPreOpenFlag(bool) override {}
  void Play() override;
  void Stop() override;
  void Pause() override;
  void SetPosition(double seconds) override;
  bool SaveFrameBitmap(const QString& path) override;
  double Position() const override;
  void SetPitch(std::int16_t semitones) override;
  void SetTempo(std::int16_t percent) override;
  void SaveSnapshot(const QString& path, std::int16_t format) override;
  void SetFullScreen(bool on) override;
  void CloseMedia() override;

  // Beyond the window's contract: for status displays and tests.
  QString ErrorText() const { return error_; }  // why the last file did not open
  bool IsOpen() const { return player_.IsOpen(); }
  bool IsPlaying() const { return player_.State() == media::PlayState::Playing; }
  // What playing has cost since the file was opened.
  media::Player::Work EngineWork() const { return player_.WorkDone(); }
  bool IsFullScreen() const { return full_screen_; }
  bool HasAudio() const { return player_.HasAudio(); }
  bool HasVideo() const { return player_.HasVideo(); }
  double Rate() const { return rate_; }
  // The frame on screen, whole and at its display aspect (a copy, as a
  // snapshot writes it), and whether the one for a new position is still on
  // its way.
  QImage CurrentImage() const;
  bool PicturePending() const { return player_.PicturePending(); }
  // The picture as prepared for the video area (what is painted, 1:1).
  media::VideoFramePtr ShownPicture() const { return player_.Picture(); }
  QWidget* VideoSurface() const;

  // AudioOutput::Pulled only: renders the next `frames` frames of sound
  // (interleaved stereo float at AudioSampleRate()), waiting for the decoder
  // as needed, then presents pictures and raises PositionChanged as real
  // playback would at that point. Returns the frames of real sound.
  int PullAudio(float* interleaved, int frames);
  std::vector<float> PullAudio(int frames);
  int AudioSampleRate() const { return player_.SampleRate(); }

 private:
  void OnTick();
  void Present(const media::Player::TickResult& result, bool force_report);
  void ReportPosition(double position);
  bool WaitForPicture();
  bool WriteFrame(const QString& path, int format);

  media::Player player_;
  QVBoxLayout* layout_ = nullptr;
  MovieSurface* surface_ = nullptr;
  QTimer tick_;
  QElapsedTimer since_report_;

  QString path_;
  QString error_;
  int volume_ = 0;
  double rate_ = 1.0;
  bool full_screen_ = false;
  bool seek_unreported_ = false;  // a seek was made and no report came since
  QPointer<QWidget> focus_before_;  // had the keyboard when full screen began
  // The last frame written as a still, converted, and the decoded frame it
  // came from: a snapshot writes one frame twice (its file, then the preview).
  media::FullPicture still_;
  std::weak_ptr<const AVFrame> still_of_;
};
