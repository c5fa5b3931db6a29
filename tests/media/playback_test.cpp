// Playing through: the end of the media, starting again, pause and stop,
// audio-only and video-only files, and a loop jump made from the position
// handler.

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "controls/media/player.h"
#include "controls/movie_player.h"
#include "media/support/media_clips.h"
#include "media/support/player_driver.h"
#include "media/support/sound_measure.h"

namespace {

using media_test::PullSeconds;

std::string StepsClip() {
  // The tone steps up 100 Hz every second: what is heard tells from where.
  return media_test::MakeClip("steps.mp4",
                              "-f lavfi -i testsrc2=size=176x144:rate=25 -f lavfi "
                              "-i \"aevalsrc=0.5*sin(2*PI*(300+100*floor(t))*t):s=44100\" -t 5 -c:v libx264 "
                              "-preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 192k");
}

TEST(AudioOnly, PlaysToTheEndReportsItAndStartsOverOnPlay) {
  const std::string path =
      media_test::MakeClip("short-tone.mp3", "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2");
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(path));
  ASSERT_TRUE(player.HasAudio());
  EXPECT_FALSE(player.HasVideo());
  QSignalSpy positions(&player, &MoviePlayer::PositionChanged);
  player.Play();
  media_test::PullToEnd(player);
  EXPECT_FALSE(player.IsPlaying());
  ASSERT_FALSE(positions.isEmpty());
  EXPECT_DOUBLE_EQ(positions.last().at(0).toDouble(), player.Duration());
  EXPECT_DOUBLE_EQ(player.Position(), player.Duration());

  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_LT(player.Position(), 0.05);
  PullSeconds(player, 0.5);
  EXPECT_NEAR(player.Position(), 0.5, 0.05);
}

// Played to the end, the player still plays as far as its owner knows: a
// seek (the loop jump made on the end report) plays on from there, unless
// the owner paused or stopped it first.
struct AfterEnd {
  const char* name;
  void (MoviePlayer::*first)();  // null: nothing between the end and the seek
  bool plays;
};

void PrintTo(const AfterEnd& c, std::ostream* os) { *os << c.name; }

class AfterTheEnd : public ::testing::TestWithParam<AfterEnd> {};

TEST_P(AfterTheEnd, ASeekPlaysOnUnlessPausedOrStopped) {
  const AfterEnd c = GetParam();
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(StepsClip()));
  player.SetPosition(4.0);
  player.Play();
  media_test::PullToEnd(player);
  ASSERT_FALSE(player.IsPlaying());
  if (c.first) (player.*c.first)();
  EXPECT_DOUBLE_EQ(player.Position(), player.Duration());
  player.SetPosition(1.0);
  EXPECT_EQ(player.IsPlaying(), c.plays);
  const std::vector<float> sound = PullSeconds(player, 0.3);
  if (c.plays) {
    EXPECT_NEAR(player.Position(), 1.3, 0.03);
    EXPECT_NEAR(media_test::ToneFrequency(sound, player.AudioSampleRate(), 0, sound.size() / 2), 400.0, 6.0);
  } else {
    EXPECT_TRUE(sound.empty());
    EXPECT_DOUBLE_EQ(player.Position(), 1.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, AfterTheEnd,
                         ::testing::Values(AfterEnd{"JustEnded", nullptr, true},
                                           AfterEnd{"Paused", &MoviePlayer::Pause, false},
                                           AfterEnd{"Stopped", &MoviePlayer::Stop, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(VideoOnly, RunsOnTheSystemClockToTheLastPicture) {
  const std::string path = media_test::MakeClip(
      "silent.mp4", "-f lavfi -i testsrc2=size=176x144:rate=25 -t 1.2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p");
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(path));
  ASSERT_TRUE(player.HasVideo());
  EXPECT_FALSE(player.HasAudio());
  ASSERT_TRUE(media_test::WaitForPicture(player));
  const QImage first = player.CurrentImage();
  QSignalSpy positions(&player, &MoviePlayer::PositionChanged);
  player.Play();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !player.IsPlaying(); }, 10000));
  ASSERT_GE(positions.size(), 3);
  for (qsizetype i = 1; i < positions.size(); ++i)
    EXPECT_GE(positions[i].at(0).toDouble(), positions[i - 1].at(0).toDouble());
  EXPECT_DOUBLE_EQ(positions.last().at(0).toDouble(), player.Duration());
  EXPECT_NE(player.CurrentImage(), first);
}

// Without sound nothing but the last picture marks the time to the end: it
// gets its time on screen before the end is reported, also when the run
// shows the segment again from memory (the loop jumping back to where it
// began, near the end of the file).
TEST(VideoOnly, TheLastPictureHasItsTimeAlsoWhenPlayedAgainFromMemory) {
  const std::string path = media_test::MakeClip(
      "silent.mp4", "-f lavfi -i testsrc2=size=176x144:rate=25 -t 1.2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p");
  media::Player player(media::AudioOutput::Pulled);
  ASSERT_TRUE(player.Open(path));
  const double duration = player.Duration();
  const double from = duration - 0.07;  // two pictures before the end
  // The position the end was reported at, read right before that tick.
  auto play_to_end = [&]() -> double {
    for (int i = 0; i < 5000; ++i) {
      const double before = player.Position();
      if (player.Tick().reached_end) return before;
      QTest::qSleep(1);
    }
    return -1.0;
  };
  player.Seek(from);
  player.Play();
  EXPECT_GE(play_to_end(), duration - 0.01) << "played from a search";
  const long seeks = player.WorkDone().seeks;
  ASSERT_TRUE(player.Seek(from));
  EXPECT_EQ(player.State(), media::PlayState::Playing);
  EXPECT_GE(play_to_end(), duration - 0.01) << "played again from memory";
  EXPECT_EQ(player.WorkDone().seeks, seeks) << "not played from memory";
}

TEST(PauseAndStop, HoldThePositionAndPlayResumesThere) {
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(StepsClip()));
  player.Play();
  PullSeconds(player, 1.5);
  player.Pause();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_NEAR(player.Position(), 1.5, 0.03);
  const double held = player.Position();
  std::vector<float> chunk(2 * 1024);
  EXPECT_EQ(player.PullAudio(chunk.data(), 1024), 0);  // paused: silence
  EXPECT_DOUBLE_EQ(player.Position(), held);

  player.Play();
  const std::vector<float> resumed = PullSeconds(player, 0.3);
  EXPECT_NEAR(media_test::ToneFrequency(resumed, player.AudioSampleRate(), 0, resumed.size() / 2), 400.0, 6.0);
  player.Stop();
  const double stopped = player.Position();
  EXPECT_NEAR(stopped, held + 0.3, 0.03);
  player.SetPosition(4.2);
  EXPECT_FALSE(player.IsPlaying());  // moving does not start playback
  EXPECT_DOUBLE_EQ(player.Position(), 4.2);
}

TEST(LoopJump, FromThePositionHandlerSoundsTheLoopStartAtOnce) {
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(StepsClip()));
  const int rate = player.AudioSampleRate();
  // Loop 1.2 .. 2.35: 400 Hz up to 2 s, 500 Hz after. The loop begins a
  // quarter period in, at a crest, so a jump cannot land on a quiet point.
  const double begin = 1.2 + 1.0 / 1600;
  std::vector<float> sound;
  std::vector<std::size_t> jumps;  // output frame where each jump begins
  QObject::connect(&player, &MoviePlayer::PositionChanged, [&](double position, const QString&) {
    if (position >= 2.35) {
      player.SetPosition(begin);
      jumps.push_back(sound.size() / 2 + media_test::kPullChunk);  // end of the chunk being pulled
    }
  });
  player.SetPosition(begin);
  player.Play();
  std::vector<float> chunk(2 * media_test::kPullChunk);
  while (jumps.size() < 3) {
    const int n = player.PullAudio(chunk.data(), media_test::kPullChunk);
    ASSERT_EQ(n, media_test::kPullChunk);
    sound.insert(sound.end(), chunk.begin(), chunk.end());
  }
  const auto window = static_cast<std::size_t>(0.03 * rate);
  // The 500 Hz tone's own largest step, away from any jump.
  const float steady = media_test::LargestStep(sound, static_cast<std::size_t>(0.9 * rate), window);
  for (std::size_t jump : jumps) {
    // A jump between two points of the wave must not click.
    EXPECT_LT(media_test::LargestStep(sound, jump - window, 2 * window), 1.3f * steady);
    if (jump + window > sound.size() / 2) continue;
    EXPECT_NEAR(media_test::ToneFrequency(sound, rate, jump - window, window), 500.0, 12.0);
    // Nothing of the old position after the jump: straight to 400 Hz.
    EXPECT_NEAR(media_test::ToneFrequency(sound, rate, jump, window), 400.0, 12.0);
    EXPECT_LT(media_test::LongestQuietRun(sound, jump - window, 2 * window, 1e-4f),
              static_cast<std::size_t>(rate / 500));
  }
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_LT(player.Position(), 2.4);
}

struct Damage {
  const char* name;
  const char* clip;
  double keep;  // share of the file kept (the rest cut off)
  bool scramble;  // overwrite a stretch in the middle with garbage
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, PlaysWhatDecodesToTheEnd) {
  const Damage d = GetParam();
  std::string bytes;
  {
    std::FILE* f = std::fopen(media_test::MovieClip(d.clip, 4.0).c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
  }
  bytes.resize(static_cast<std::size_t>(bytes.size() * d.keep));
  if (d.scramble) {
    unsigned seed = 12345;
    for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + bytes.size() / 10; ++i) {
      seed = seed * 1103515245u + 12345u;
      bytes[i] = static_cast<char>(seed >> 16);
    }
  }
  const std::string path = media_test::WriteFile(std::string("damaged-") + d.name + "-" + d.clip, bytes);
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(path));
  ASSERT_GT(player.Duration(), 0.0) << player.ErrorText().toStdString();
  player.Play();
  const std::vector<float> sound = media_test::PullToEnd(player, 30.0);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_GT(media_test::SoundingFrames(sound), static_cast<std::size_t>(player.AudioSampleRate()));
  player.SetPosition(player.Duration() / 2);  // still seekable
  EXPECT_TRUE(media_test::WaitForPicture(player));
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedFile,
                         ::testing::Values(Damage{"CutMpg", "damage.mpg", 0.6, false},
                                           Damage{"GarbledMpg", "damage.mpg", 1.0, true},
                                           Damage{"GarbledAvi", "damage.avi", 1.0, true},
                                           Damage{"CutTs", "damage.ts", 0.5, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RealTimeDevice, ReportsThePositionWhilePlayingAndOnceAtTheEnd) {
  // SDL's output (the dummy driver under test) paces this one in real time.
  MoviePlayer player;
  player.setMediaFile(QString::fromStdString(media_test::MovieClip("realtime.mp4", 1.5)));
  ASSERT_GT(player.Duration(), 1.0);
  QSignalSpy positions(&player, &MoviePlayer::PositionChanged);
  player.SetTempo(50);
  player.Play();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !player.IsPlaying(); }, 15000));
  ASSERT_GE(positions.size(), 5);
  for (qsizetype i = 1; i < positions.size(); ++i)
    EXPECT_GE(positions[i].at(0).toDouble(), positions[i - 1].at(0).toDouble() - 1e-9);
  EXPECT_DOUBLE_EQ(positions.last().at(0).toDouble(), player.Duration());
  player.CloseMedia();
  EXPECT_EQ(player.Duration(), 0.0);
}

}  // namespace
