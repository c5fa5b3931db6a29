/*
 * Makes short media files for tests by running the ffmpeg tool into one temporary folder shared by
 * every call, and measures the pitch of decoded audio. A clip is made once per name and reused
 * afterwards.
 */
#include "support/clips.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {
// A function-local static, so the folder is created on first use and is removed when the program
// exits.
QTemporaryDir& ClipDir() {
  static QTemporaryDir dir;
  return dir;
}
}  // namespace

QString MakeToneClip(const QString& name, double seconds, int toneHz, const QString& extraArgs) {
  const QString path = ClipDir().filePath(name);
  // Reuse goes by name alone: a second call with the same name but other seconds, tone or extra
  // arguments returns the first file unchanged.
  if (QFileInfo::exists(path)) return path;
  QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                   QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("testsrc2=size=160x120:rate=25"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                   QStringLiteral("-i"), QStringLiteral("sine=frequency=%1:sample_rate=44100").arg(toneHz),
                   QStringLiteral("-t"), QString::number(seconds), QStringLiteral("-ac"), QStringLiteral("2"),
                   QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")};
  // Split on single blanks, so one extra argument cannot contain a blank.
  if (!extraArgs.isEmpty()) args << extraArgs.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  args << path;
  QProcess ffmpeg;
  ffmpeg.start(QStringLiteral(TUNEVANE_FFMPEG_EXE), args);
  // A timeout after two minutes or a nonzero exit returns a null QString in place of the path.
  if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) return QString();
  return path;
}

double ToneFrequency(const std::vector<float>& interleaved, int sampleRate) {
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = 2; i < interleaved.size(); i += 2) {
    const float a = interleaved[i - 2], b = interleaved[i];
    if (a < 0 && b >= 0) {
      // The frame index of a plus the linear fraction to zero: a = -0.2 and b = 0.6 give 0.25, so
      // at is that frame plus 0.25.
      const double at = static_cast<double>(i / 2 - 1) + a / (a - b);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  // Crossings minus one periods span last minus first frames: 11 crossings over 100 frames at
  // 44100 give 10 * 44100 / 100 = 4410 Hz.
  return (crossings - 1) * sampleRate / (last - first);
}
