// From one video to the next, on the real engine in real time through the
// shown window of both programs: once the user opens another video (longer,
// shorter, the same one again) or loads an excerpt of another, the position
// reported, the time label, the position slider and the picture belong to
// the new media from the first report on, however the last one was played
// and sought. A cancelled Open leaves the video playing as it was.

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "media/support/media_clips.h"
#include "player/excerpt.h"
#include "player/rounding.h"
#include "support/window_fixture.h"

namespace {

using Report = RealTimeWindow::Report;

// A clip whose picture size tells it apart from the others.
struct Clip {
  QString path;
  double seconds;
  int width;
};

Clip MakeClip(const char* name, double seconds, int width, int height) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  return {QString::fromStdString(media_test::MovieClip(name, seconds, size)), seconds, width};
}

const Clip& First() {
  static const Clip clip = MakeClip("next-first.mp4", 12.0, 176, 144);
  return clip;
}
const Clip& Second() {
  static const Clip clip = MakeClip("next-second.mp4", 14.0, 320, 240);
  return clip;
}

void ExpectShows(const Report& r, const std::string& what) {
  EXPECT_EQ(r.label, frmMain::FormatPlayTime(r.position)) << what;
  EXPECT_EQ(r.slider, RoundHalfEven(r.position)) << what;
}

// Reports after the first `from` that come once `clip` is open belong to it,
// played from `start`: the very first, and the picture once playback has
// gone on a little.
void ExpectFollows(RealTimeWindow& r, std::size_t from, const Clip& clip, double start, const std::string& what) {
  while (from < r.reports.size() && r.reports[from].file != clip.path) ++from;  // the last of the video before
  const std::optional<Report> first = r.WaitForReport(from, [](const Report&) { return true; });
  ASSERT_TRUE(first) << what << ": no report";
  EXPECT_GE(first->position, start) << what << ": the first report";
  EXPECT_LT(first->position, start + 1.0) << what << ": the first report";
  ExpectShows(*first, what + ": the first report");

  const std::optional<Report> on = r.WaitForReport(from, [&](const Report& x) { return x.position >= start + 0.8; });
  ASSERT_TRUE(on) << what << ": playback did not go on";
  EXPECT_LT(on->position, std::min(start + 3.0, clip.seconds)) << what;
  ExpectShows(*on, what);
  EXPECT_EQ(on->width, clip.width) << what << ": the picture of another video";
  // The picture due at that time, or one a little late on a loaded machine.
  EXPECT_LE(on->picture, on->position + 0.05) << what;
  EXPECT_GE(on->picture, on->position - 0.5) << what << ": the picture stands still";
}

// Waits until the video playing now is reported at `seconds` or later.
void PlayUntil(RealTimeWindow& r, double seconds) {
  ASSERT_TRUE(r.WaitForReport(r.reports.size(), [&](const Report& x) { return x.position >= seconds; }))
      << "playback did not reach " << seconds << " s";
}

// The toolbar's Open: it runs at once, so every report after it is of the
// video it opens (Alt+O lets pending events run first).
void Open(RealTimeWindow& r, const Clip& clip) {
  r.fake.dialogs.answers.push_back(clip.path);
  r.window->button(QStringLiteral("tlbCmdOpen"))->click();
  ASSERT_EQ(r.player->MediaFile(), clip.path);
  ASSERT_TRUE(r.player->IsPlaying());
}

// Writes an excerpt file of `clip` that plays it from `position`.
QString WriteExcerpt(const QTemporaryDir& dir, const Clip& clip, int position) {
  modSaveLoadSettings::ExcerptFields f;
  f.videoPath = clip.path;
  f.positionMax = f.beginMax = f.endMax = RoundHalfEven(clip.seconds);
  f.position = position;
  f.end = f.endMax;
  const QString file = dir.filePath(QStringLiteral("next.tvx"));
  QFile out(file);
  EXPECT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(modSaveLoadSettings::FormatExcerpt(f));
  return file;
}

void LoadExcerpt(RealTimeWindow& r, const QString& file) {
  r.fake.dialogs.answers.push_back(file);
  r.window->button(QStringLiteral("tlbCmdLoadExcerpt"))->click();
}

enum class Next { Longer, Shorter, Same, Excerpt };

struct NextCase {
  const char* name;
  Edition edition;
  Next next;
};

void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

class NextVideo : public ::testing::TestWithParam<NextCase> {};

// Played and sought in the first video, played on in the second, then the
// next one.
TEST_P(NextVideo, IsWhatThePositionAndThePictureFollowFromTheFirstReport) {
  const NextCase c = GetParam();
  RealTimeWindow r(c.edition);
  ShowActive(r.window.get());

  Open(r, First());
  PlayUntil(r, 1.0);
  r.Press(Qt::Key_Right, Qt::AltModifier);  // 5 s on ...
  r.Press(Qt::Key_Right, Qt::AltModifier);  // ... and 5 more
  r.Press(Qt::Key_Left, Qt::AltModifier);   // and 5 back
  PlayUntil(r, 6.5);

  std::size_t from = r.reports.size();
  Open(r, Second());
  ExpectFollows(r, from, Second(), 0.0, "the second video");
  PlayUntil(r, 2.5);  // never sought

  const QTemporaryDir dir;
  from = r.reports.size();
  switch (c.next) {
    case Next::Longer: {
      const Clip longer = MakeClip("next-longer.mp4", 18.0, 240, 176);
      Open(r, longer);
      ExpectFollows(r, from, longer, 0.0, c.name);
      break;
    }
    case Next::Shorter: {
      const Clip shorter = MakeClip("next-shorter.mp4", 2.0, 208, 160);
      Open(r, shorter);
      ExpectFollows(r, from, shorter, 0.0, c.name);
      break;
    }
    case Next::Same:
      Open(r, Second());
      ExpectFollows(r, from, Second(), 0.0, c.name);
      break;
    case Next::Excerpt: {
      const Clip other = MakeClip("next-excerpt.mp4", 8.0, 160, 128);
      const std::size_t seek = r.reports.size();
      r.Press(Qt::Key_Right, Qt::AltModifier);  // one seek in the second video first
      ASSERT_TRUE(r.WaitForReport(seek, [](const Report& x) { return x.position >= 7.7; }));
      from = r.reports.size();
      LoadExcerpt(r, WriteExcerpt(dir, other, 3));
      ASSERT_EQ(r.player->MediaFile(), other.path);
      ExpectFollows(r, from, other, 3.0, c.name);
      break;
    }
  }
  EXPECT_TRUE(r.fake.messages.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextVideo,
    ::testing::Values(NextCase{"TunevaneLonger", Edition::Tunevane, Next::Longer},
                      NextCase{"TunevaneShorter", Edition::Tunevane, Next::Shorter},
                      NextCase{"TunevaneSame", Edition::Tunevane, Next::Same},
                      NextCase{"TunevaneExcerpt", Edition::Tunevane, Next::Excerpt},
                      NextCase{"ClassicLonger", Edition::Classic, Next::Longer},
                      NextCase{"ClassicShorter", Edition::Classic, Next::Shorter},
                      NextCase{"ClassicSame", Edition::Classic, Next::Same},
                      NextCase{"ClassicExcerpt", Edition::Classic, Next::Excerpt}),
    [](const auto& p) { return std::string(p.param.name); });

class CancelledOpen : public ::testing::TestWithParam<Edition> {};

// Load excerpt leaves the excerpt file's name in the dialog it shares with
// Open: a cancel there must not hand it to the player.
TEST_P(CancelledOpen, AfterLoadExcerptKeepsTheVideoPlaying) {
  RealTimeWindow r(GetParam());
  ShowActive(r.window.get());
  const QTemporaryDir dir;
  LoadExcerpt(r, WriteExcerpt(dir, First(), 2));
  PlayUntil(r, 2.5);
  r.window->sldBegin->setValue(1);
  r.window->sldEnd->setValue(9);
  r.Press(Qt::Key_F5);
  ASSERT_EQ(r.window->lstMark->count(), 1);

  r.fake.dialogs.answers.push_back(std::nullopt);
  r.Press(Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(r.fake.dialogs.shown.size(), 2);
  EXPECT_TRUE(r.player->IsOpen()) << r.player->ErrorText().toStdString();
  EXPECT_TRUE(r.player->IsPlaying());
  EXPECT_EQ(r.player->MediaFile(), First().path);
  EXPECT_EQ(r.window->sldBegin->value(), 1);
  EXPECT_EQ(r.window->sldEnd->value(), 9);
  EXPECT_EQ(r.window->lstMark->count(), 1);
  const std::size_t from = r.reports.size();
  const double before = r.player->Position();
  EXPECT_TRUE(r.WaitForReport(from, [&](const Report& x) { return x.position > before + 0.5; }))
      << "playback went on from where it was";

  // Save excerpt names the video, not the excerpt file.
  const QString saved = dir.filePath(QStringLiteral("saved.tvx"));
  r.fake.dialogs.answers.push_back(saved);
  r.window->SaveExcerptCommand();
  QFile in(saved);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  EXPECT_EQ(modSaveLoadSettings::ParseExcerpt(in.readAll()).fields.videoPath, First().path);
  EXPECT_TRUE(r.fake.messages.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Both, CancelledOpen, ::testing::Values(Edition::Tunevane, Edition::Classic));

}  // namespace
