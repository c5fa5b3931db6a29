// Fuzz target for the excerpt reader: any file a user picks must end in
// applied fields or one "Error" box, never in a crash or a hang.
//
// Each input is read three ways:
// 1. by the window-free parser, whose results must survive a write and a
//    second read unchanged;
// 2. by the window's reader as it is (line 1 rarely names an existing file,
//    so this mostly exercises the path decoding and the existence test);
// 3. by the window's reader with line 1 replaced by a video that exists, so
//    the field conversions and the sliders are reached, and the outcome must
//    agree with the parser's.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "player/excerpt.h"
#include "player/frm_main.h"
#include "support/fake_movie_player.h"
#include "support/fake_platform.h"

namespace {

using modSaveLoadSettings::ParsedExcerpt;

struct World {
  QTemporaryDir dir;
  FakePlatform fake;
  FakeMoviePlayer* player = new FakeMoviePlayer();
  std::unique_ptr<frmMain> window = std::make_unique<frmMain>(Edition::Tunevane, fake.platform, player);
  QString video = dir.filePath(QStringLiteral("video.mp4"));
  QString file = dir.filePath(QStringLiteral("input.tvx"));
};

World* world = nullptr;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "excerpt_reader_fuzz: %s\n", what);
  std::abort();
}

void Check(bool condition, const char* what) {
  if (!condition) Fail(what);
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(), "cannot write input");
}

void CheckParser(const QByteArray& bytes) {
  const ParsedExcerpt parsed = modSaveLoadSettings::ParseExcerpt(bytes);
  Check(parsed.linesRead >= 0 && parsed.linesRead <= 12, "line count out of range");
  Check(parsed.error.isEmpty() == (parsed.linesRead == 12), "error and line count disagree");
  if (!parsed.error.isEmpty()) return;
  for (std::int32_t v : {parsed.fields.tempo, parsed.fields.pitchSemi, parsed.fields.pitchGrad, parsed.fields.speed})
    Check(v >= INT16_MIN && v <= INT16_MAX, "16-bit line outside its width");
  const ParsedExcerpt again = modSaveLoadSettings::ParseExcerpt(modSaveLoadSettings::FormatExcerpt(parsed.fields));
  Check(again.error.isEmpty() && again.fields == parsed.fields, "write and read again changed the fields");
}

// Loads bytes through the window and returns the messages it showed.
QList<RecordingMessages::Shown> Load(const QByteArray& bytes) {
  WriteFile(world->file, bytes);
  world->fake.messages.shown.clear();
  world->player->calls.clear();
  modSaveLoadSettings::LoadExcerpt(world->file);
  return world->fake.messages.shown;
}

void CheckReaderAgainstParser(const QByteArray& bytes) {
  const qsizetype firstEnd = bytes.indexOf('\n');
  const QByteArray rest = firstEnd < 0 ? QByteArray() : bytes.mid(firstEnd + 1);
  const QByteArray withVideo = world->video.toUtf8() + "\r\n" + rest;
  const ParsedExcerpt parsed = modSaveLoadSettings::ParseExcerpt(withVideo);
  const QList<RecordingMessages::Shown> shown = Load(withVideo);

  Check(world->player->mediaFile == world->video, "the existing video was not opened");
  if (parsed.error.isEmpty()) {
    Check(shown.isEmpty(), "a complete file showed a message");
  } else {
    Check(shown.size() == 1, "a failing file did not show exactly one message");
    Check(shown[0].title == QLatin1String("Error") && shown[0].text == parsed.error,
          "the reader's failure differs from the parser's");
  }
  const frmMain& w = *world->window;
  if (parsed.linesRead >= 2) Check(w.looping == parsed.fields.looping, "loop flag not applied");
  if (parsed.linesRead >= 3) Check(w.sldPosition->max() == parsed.fields.positionMax, "position limit not applied");
  if (parsed.linesRead >= 5) Check(w.sldBegin->max() == parsed.fields.beginMax, "begin limit not applied");
  if (parsed.linesRead >= 7) Check(w.sldEnd->max() == parsed.fields.endMax, "end limit not applied");
  // The pitch sliders zero each other: at most one stays away from 0.
  Check(w.sldPitchSemi->value() == 0 || w.sldPitchGrad->value() == 0, "both pitch sliders set");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt keeps argc by reference and must not see the fuzzer's own flags.
  static int qtArgc = 1;
  static char name[] = "excerpt_reader_fuzz";
  static char* qtArgv[] = {name, nullptr};
  static QApplication app(qtArgc, qtArgv);
  world = new World;
  Check(world->dir.isValid(), "no temporary folder");
  WriteFile(world->video, "not really a video");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CheckParser(bytes);
  Load(bytes);
  CheckReaderAgainstParser(bytes);
  return 0;
}
