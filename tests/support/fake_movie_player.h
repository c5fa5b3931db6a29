/*
 * Stands in for the real player under a window in tests: the test sets durations before loading,
 * the window's calls are logged in order, and the test compares take() with the lines it expects.
 * Duration follows whatever setMediaFile was given, and report() pushes a position change into the
 * window.
 */
#pragma once

#include <QStringList>

#include "controls/movie_player_base.h"

// Records every operation as a line of text ("SetPitch 3", "Play", ...) and
// answers reads from fields the test sets. Opening a path listed in
// durations gives that duration; any other path gives 0.
class FakeMoviePlayer : public MoviePlayerBase {
  Q_OBJECT
 public:
  using MoviePlayerBase::MoviePlayerBase;

  QStringList calls;
  // Read only inside setMediaFile, so entries must be in place before the window opens the path.
  QMap<QString, double> durations;
  double duration = 0;
  double position = 0;
  int volume = 0;
  QString mediaFile;
  bool saveFrameBitmapResult = true;

  double Duration() const override { return duration; }
  int Volume() const override { return volume; }
  void setVolume(int v) override { volume = v; log(QStringLiteral("Volume %1").arg(v)); }
  QString MediaFile() const override { return mediaFile; }
  void setMediaFile(const QString& path) override {
    mediaFile = path;
    // Any path not in durations resets duration to 0, overriding a value set on the field
    // directly.
    duration = durations.value(path, 0);
    log(QStringLiteral("MediaFile %1").arg(path));
  }
  // Ten significant digits in 'g' form, so 1.1 logs as "Rate 1.1" and not with trailing zeros.
  void setRate(double rate) override { log(QStringLiteral("Rate %1").arg(rate, 0, 'g', 10)); }
  // Logged as 1 or 0, which is the form the tests expect, as in "PreOpenFlag 1".
  void setPreOpenFlag(bool f) override { log(QStringLiteral("PreOpenFlag %1").arg(f ? 1 : 0)); }
  void Play() override { log(QStringLiteral("Play")); }
  void Stop() override { log(QStringLiteral("Stop")); }
  void Pause() override { log(QStringLiteral("Pause")); }
  void SetPosition(double s) override { position = s; log(QStringLiteral("SetPosition %1").arg(s, 0, 'g', 10)); }
  bool SaveFrameBitmap(const QString& path) override {
    log(QStringLiteral("SaveFrameBitmap %1").arg(path));
    return saveFrameBitmapResult;
  }
  double Position() const override { return position; }
  void SetPitch(std::int16_t st) override { log(QStringLiteral("SetPitch %1").arg(st)); }
  void SetTempo(std::int16_t p) override { log(QStringLiteral("SetTempo %1").arg(p)); }
  void SaveSnapshot(const QString& path, std::int16_t format) override {
    log(QStringLiteral("SaveSnapshot %1 %2").arg(path).arg(format));
  }
  void SetFullScreen(bool on) override { log(QStringLiteral("SetFullScreen %1").arg(on ? 1 : 0)); }
  void CloseMedia() override { log(QStringLiteral("CloseMedia")); }

  // The calls since the last take, then forgets them.
  QStringList take() {
    // Copy then clear, so each check sees only the calls made since the previous take.
    QStringList out = calls;
    calls.clear();
    return out;
  }

  // Emits the base class's PositionChanged signal with an empty second argument, as if playback
  // had reached that many seconds.
  void report(double seconds) { Q_EMIT PositionChanged(seconds, QString()); }

 private:
  void log(const QString& line) { calls << line; }
};
