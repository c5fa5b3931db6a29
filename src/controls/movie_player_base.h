#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

// The media player control as the main window sees it. The window reaches
// media only through these operations and the two signals, so its logic can
// be tested against a recording double as well as the real engine.
//
// Contract the callers rely on:
// - setMediaFile() opens the file before it returns; Duration() is valid right
//   after and is above 0 only while media is open. A file that cannot be
//   opened leaves Duration() at 0 and no media open, without a dialog. An
//   empty name changes nothing: the media open stays open and playing.
// - SetPosition() moves there exactly and neither starts nor stops playback.
// - PositionChanged is raised on the UI thread while media plays (at least
//   every 50 ms, and once more at the end of the media), and once after a
//   seek that lands while it does not play; a seek to where it is held
//   already raises none.
// - Tempo, pitch, rate and volume are kept when new media is opened.
class MoviePlayerBase : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  ~MoviePlayerBase() override = default;

  virtual double Duration() const = 0;          // seconds
  virtual int Volume() const = 0;               // hundredths of a dB, -10000..0
  virtual void setVolume(int volume) = 0;
  virtual QString MediaFile() const = 0;        // the path last written
  virtual void setMediaFile(const QString& path) = 0;
  virtual void setRate(double rate) = 0;        // 1.0 normal; tempo and pitch together
  virtual void setPreOpenFlag(bool flag) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void SetPosition(double seconds) = 0;
  virtual bool SaveFrameBitmap(const QString& path) = 0;
  virtual double Position() const = 0;          // seconds
  virtual void SetPitch(std::int16_t semitones) = 0;
  virtual void SetTempo(std::int16_t percent) = 0;
  // format: 0 BMP, 1 JPEG, 2 PNG, 3 TIFF, 4 GIF
  virtual void SaveSnapshot(const QString& path, std::int16_t format) = 0;
  virtual void SetFullScreen(bool on) = 0;
  virtual void CloseMedia() = 0;

 Q_SIGNALS:
  void PositionChanged(double position, const QString& text);
  void VideoActivated();
};
