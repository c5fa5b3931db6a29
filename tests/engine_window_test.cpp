// The window's commands on the real engine, with the sound pulled by the
// test: loop play, stop, the position drag, tempo and pitch as heard.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

#include "media/support/media_clips.h"
#include "media/support/player_driver.h"
#include "media/support/sound_measure.h"
#include "support/window_fixture.h"

namespace {

// The window on the real engine, with every position it reports.
struct RealWindow : RealEngineWindow {
  // Each PositionChanged report is appended in the order it arrives, so a test can look for
  // backward jumps and the highest point reached after the sound has been pulled.
  explicit RealWindow(const QString& clip) : RealEngineWindow(clip) {
    QObject::connect(player, &MoviePlayerBase::PositionChanged,
                     [this](double p, const QString&) { reports.push_back(p); });
  }
  // Pulls sound from the real engine for the given seconds through the test driver and returns the
  // samples. Position reports made meanwhile land in `reports`.
  std::vector<float> pull(double seconds) { return media_test::PullSeconds(*player, seconds); }
  std::vector<double> reports;
};

TEST(RealEngine, LoopPlayKeepsReturningToTheLoopBegin) {
  const QString clip = QString::fromStdString(media_test::MovieClip("loop.mp4", 12));
  ASSERT_FALSE(clip.isEmpty());
  RealWindow r(clip);
  ASSERT_GT(r.player->Duration(), 11.5);
  r.window->sldBegin->setValue(2);
  r.window->sldEnd->setValue(5);
  r.window->PlayLoopCommand();
  // Fourteen seconds over a 2..5 window leave room for at least three jumps back, which the loop
  // below counts.
  r.pull(14);  // several rounds of a three-second window

  int jumps = 0;
  double highest = 0;
  for (size_t i = 1; i < r.reports.size(); ++i) {
    highest = std::max(highest, r.reports[i]);
    // Only a drop of more than one second between two reports counts as a jump back; small jitter
    // between neighbouring reports is ignored.
    if (r.reports[i] < r.reports[i - 1] - 1) {
      ++jumps;
      EXPECT_NEAR(r.reports[i], 2.0, 0.15) << "a jump lands on the loop begin";
    }
  }
  EXPECT_GE(jumps, 3);
  EXPECT_LT(highest, 4.6) << "the jump comes at the rounded loop end";
  EXPECT_GT(r.player->Position(), 1.9);
  EXPECT_LT(r.player->Position(), 4.6);
}

TEST(RealEngine, StopReturnsToTheLoopBeginAndDragSeeks) {
  const QString clip = QString::fromStdString(media_test::MovieClip("stop.mp4", 12));
  ASSERT_FALSE(clip.isEmpty());
  RealWindow r(clip);
  r.window->sldBegin->setValue(3);
  r.window->PlayLoopCommand();
  r.pull(2);
  r.window->StopCommand();
  EXPECT_NEAR(r.player->Position(), 3.0, 0.05);
  EXPECT_EQ(r.window->sldPosition->value(), 3);
  EXPECT_EQ(r.window->lblPreviewTime->text().left(7), QStringLiteral("0:00:03"));
  EXPECT_FALSE(r.window->looping);

  r.window->PlayCommand();
  // The drag signals are raised by hand because setValue alone raises neither DragStarted nor
  // DragEnded. The seek must happen on the DragEnded that follows the value.
  Q_EMIT r.window->sldPosition->DragStarted(0);
  r.window->sldPosition->setValue(8);
  Q_EMIT r.window->sldPosition->DragEnded(0);
  EXPECT_NEAR(r.player->Position(), 8.0, 0.05);
  r.pull(0.5);
  EXPECT_NEAR(r.player->Position(), 8.5, 0.15);
}

// The whole sound of a clip at a tempo change, measured against the clip.
TEST(RealEngine, TempoMinus20MakesTheSoundRun125TimesAsLong) {
  const QString clip = QString::fromStdString(media_test::MovieClip("tempo.mp4", 4));
  ASSERT_FALSE(clip.isEmpty());
  RealWindow r(clip);
  for (int i = 0; i < 2; ++i) r.window->Tempo10DownCommand();
  EXPECT_EQ(r.window->lblTempo->text(), QStringLiteral("80%"));
  r.window->sldPosition->setValue(0);
  r.player->SetPosition(0);
  const std::vector<float> sound = r.pull(10);
  // Two samples per frame, so halving the sample count gives frames. Dividing by the rate gives
  // seconds: at 80% tempo, 4 s of clip becomes 4 / 0.8 = 5 s.
  const double seconds = static_cast<double>(sound.size() / 2) / r.player->AudioSampleRate();
  EXPECT_NEAR(seconds, 4.0 * 1.25, 0.1);
}

TEST(RealEngine, FiveSemitonesUpSoundsAt587Hz) {
  const QString clip = QString::fromStdString(media_test::MovieClip("pitch.mp4", 4));
  ASSERT_FALSE(clip.isEmpty());
  RealWindow r(clip);
  for (int i = 0; i < 5; ++i) r.window->Pitch1UpSemiCommand();
  EXPECT_EQ(r.window->lblPitchSemi->text(), QStringLiteral("5"));
  r.pull(0.5);  // past the stretcher's start-up
  const std::vector<float> sound = r.pull(1.0);
  // Five semitones above 440 Hz is 440 × 2^(5/12) ≈ 587.3 Hz, which must be matched within 3 Hz.
  EXPECT_NEAR(media_test::ToneFrequency(sound, r.player->AudioSampleRate(), 0, sound.size() / 2),
              440.0 * std::pow(2.0, 5.0 / 12.0), 3.0);
}

}  // namespace
