// Loop play through the real window on the real engine in real time (SDL's
// dummy driver takes the sound at the pace of a sound card). Right after Open
// the loop window ends at the duration rounded; with a fraction of .5 or more
// that lies beyond every position before the end, so the jump back comes on
// the report of the end, after the engine has played to the end of the media.
// Each case costs its rounds in real time; ctest runs the cases side by side.

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "controls/movie_player.h"
#include "media/support/media_clips.h"
#include "player/frm_main.h"
#include "support/fake_platform.h"
#include "support/window_fixture.h"

namespace {

constexpr int kRounds = 5;

struct LoopCase {
  const char* name;
  double seconds;  // of the clip
  int rate_steps;  // Page Up presses, 10 % each
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class LoopPlay : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopPlay, KeepsGoingBackToTheStartRoundAfterRound) {
  const LoopCase c = GetParam();
  const std::string clip = media_test::MovieClip(std::string("loop-") + c.name + ".mp4", c.seconds);
  ASSERT_FALSE(clip.empty());

  FakePlatform fake;
  auto* player = new MoviePlayer(nullptr, MoviePlayer::AudioOutput::Device);
  frmMain window(Edition::Tunevane, fake.platform, player);
  window.Load(QString());
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QWindow* keys = window.windowHandle();

  for (int i = 0; i < c.rate_steps; ++i) QTest::keyClick(keys, Qt::Key_PageUp);
  const double rate = 1.0 + 0.1 * c.rate_steps;
  ASSERT_DOUBLE_EQ(player->Rate(), rate);

  int returns = 0;
  double last = -1.0;
  QObject::connect(player, &MoviePlayerBase::PositionChanged, [&](double position, const QString&) {
    if (position < last - 1.0) ++returns;
    last = position;
  });
  fake.dialogs.answers.push_back(QString::fromStdString(clip));
  QTest::keyClick(keys, Qt::Key_O, Qt::AltModifier);
  ASSERT_NEAR(player->Duration(), c.seconds, 0.1);
  ASSERT_GT(player->Duration() - static_cast<int>(player->Duration()), 0.5) << "the case needs a fraction of .5 or more";
  EXPECT_EQ(window.sldEnd->value(), static_cast<int>(player->Duration()) + 1);
  QTest::keyClick(keys, Qt::Key_L, Qt::AltModifier);
  ASSERT_TRUE(window.looping);

  // Generous: three times the rounds' own length, for a loaded machine.
  const int deadline = static_cast<int>(kRounds * c.seconds / rate * 3000) + 10000;
  EXPECT_TRUE(QTest::qWaitFor([&] { return returns >= kRounds || !player->IsPlaying(); }, deadline));
  EXPECT_GE(returns, kRounds) << "loop play stopped at " << last << " s";
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_TRUE(window.looping);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopPlay,
                         ::testing::Values(LoopCase{"Clip352Rate100", 3.52, 0}, LoopCase{"Clip452Rate100", 4.52, 0},
                                           LoopCase{"Clip552Rate100", 5.52, 0}, LoopCase{"Clip352Rate190", 3.52, 9},
                                           LoopCase{"Clip452Rate190", 4.52, 9}, LoopCase{"Clip552Rate190", 5.52, 9}),
                         [](const auto& p) { return std::string(p.param.name); });

// A loop window of no length, or one whose begin lies after its end, sends
// playback back to its begin on every report, some thirty times a second.
// Those jumps must cost no more than the few of a normal loop window on the
// same clip: counted as searches in the file and pictures decoded.
class LoopWindowCost : public ::testing::TestWithParam<Edition> {};

TEST_P(LoopWindowCost, OfNoLengthOrTurnedRoundIsNoMoreThanANormalOnes) {
  constexpr std::size_t kReports = 60;
  const QString clip = QString::fromStdString(media_test::MovieClip("loop-cost.mp4", 8.0));
  ASSERT_FALSE(clip.isEmpty());
  RealTimeWindow r(GetParam());
  ShowActive(r.window.get());
  r.fake.dialogs.answers.push_back(clip);
  r.Press(Qt::Key_O, Qt::AltModifier);
  r.Press(Qt::Key_L, Qt::AltModifier);
  ASSERT_TRUE(r.window->looping);

  struct Window {
    const char* name;
    int begin, end;
    media::Player::Work work{};
  };
  Window windows[] = {{"normal", 1, 2}, {"of no length", 2, 2}, {"begin after end", 3, 1}};
  for (Window& w : windows) {
    r.window->sldBegin->setValue(w.begin);
    r.window->sldEnd->setValue(w.end);
    // Once playback is in the window (after its first jump, for the last two).
    ASSERT_TRUE(r.WaitForReport(r.reports.size(), [&](const RealTimeWindow::Report& x) {
      return x.position >= w.begin && x.position < w.begin + 0.3;
    })) << w.name;
    const media::Player::Work before = r.player->EngineWork();
    const std::size_t from = r.reports.size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.reports.size() >= from + kReports; }, 30000)) << w.name;
    const media::Player::Work after = r.player->EngineWork();
    w.work = {after.seeks - before.seeks, after.pictures - before.pictures, after.sound_frames - before.sound_frames};
    for (std::size_t i = from; i < r.reports.size(); ++i) {
      EXPECT_GE(r.reports[i].position, w.begin) << w.name << ": playback left the loop window";
      EXPECT_LT(r.reports[i].position, w.begin + 1.0) << w.name << ": playback left the loop window";
    }
    EXPECT_TRUE(r.player->IsPlaying()) << w.name;
  }
  const Window& normal = windows[0];
  EXPECT_GT(normal.work.seeks, 0) << "the normal window jumped back, by seeking";
  for (const Window& w : {windows[1], windows[2]}) {
    EXPECT_LE(w.work.seeks, normal.work.seeks) << w.name;
    EXPECT_LE(w.work.pictures, normal.work.pictures) << w.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Both, LoopWindowCost, ::testing::Values(Edition::Tunevane, Edition::Classic));

}  // namespace
