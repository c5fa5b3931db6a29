// Tempo, pitch, rate and volume as heard: measured on the rendered sound of
// a steady 440 Hz tone, pulled from the player faster than real time.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "controls/movie_player.h"
#include "media/support/media_clips.h"
#include "media/support/player_driver.h"
#include "media/support/sound_measure.h"

namespace {

using media_test::PullSeconds;
using media_test::ToneFrequency;

constexpr double kToneSeconds = 4.0;

std::string ToneClip() {
  return media_test::MakeClip("tone.wav", "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=4 -c:a pcm_s16le");
}

struct Setting {
  const char* name;
  int tempo;
  int pitch;
  double rate;
  double speed;  // media seconds per second heard
  double hz;     // the tone as heard
};

class SettingsBeforePlay : public ::testing::TestWithParam<Setting> {};

TEST_P(SettingsBeforePlay, ChangeLengthPitchAndClockAsExpected) {
  const Setting s = GetParam();
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.SetTempo(static_cast<std::int16_t>(s.tempo));
  player.SetPitch(static_cast<std::int16_t>(s.pitch));
  player.setRate(s.rate);
  player.setMediaFile(QString::fromStdString(ToneClip()));
  ASSERT_NEAR(player.Duration(), kToneSeconds, 0.01);
  const int rate = player.AudioSampleRate();
  player.Play();

  // The clock follows the media, not the wall: half the heard length is
  // half the media. Slower than normal, the stretcher plays stretches of up
  // to 90 ms twice or more, and the clock names the newest media heard: up
  // to one stretch ahead of the heard length times the speed.
  std::vector<float> sound = PullSeconds(player, kToneSeconds / 2 / s.speed);
  EXPECT_NEAR(player.Position(), kToneSeconds / 2, 0.1);
  EXPECT_NEAR(ToneFrequency(sound, rate, sound.size() / 4, sound.size() / 4), s.hz, s.hz * 0.01);

  const std::vector<float> rest = media_test::PullToEnd(player);
  sound.insert(sound.end(), rest.begin(), rest.end());
  const double heard = static_cast<double>(media_test::SoundingFrames(sound)) / rate;
  EXPECT_NEAR(heard, kToneSeconds / s.speed, kToneSeconds / s.speed * 0.02);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_DOUBLE_EQ(player.Position(), player.Duration());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsBeforePlay,
    ::testing::Values(Setting{"Neutral", 0, 0, 1.0, 1.0, 440.0},
                      Setting{"TempoMinus50", -50, 0, 1.0, 0.5, 440.0},
                      Setting{"TempoPlus50", 50, 0, 1.0, 1.5, 440.0},
                      Setting{"TempoMinus20", -20, 0, 1.0, 0.8, 440.0},
                      Setting{"PitchPlus2", 0, 2, 1.0, 1.0, 493.88},
                      Setting{"PitchPlus5", 0, 5, 1.0, 1.0, 587.33},
                      Setting{"PitchMinus12", 0, -12, 1.0, 1.0, 220.0},
                      Setting{"RateHalf", 0, 0, 0.5, 0.5, 220.0},
                      Setting{"Rate1_5", 0, 0, 1.5, 1.5, 660.0},
                      Setting{"AllThree", 50, -3, 0.5, 0.75, 185.0}),
    [](const auto& p) { return std::string(p.param.name); });

struct Change {
  const char* name;
  std::function<void(MoviePlayer&)> apply;
  double hz;        // 0: silent
  double level_db;  // change of level
};

class ChangeWhilePlaying : public ::testing::TestWithParam<Change> {};

TEST_P(ChangeWhilePlaying, IsHeardWithin100msWithoutDropout) {
  const Change c = GetParam();
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(ToneClip()));
  player.Play();
  const int rate = player.AudioSampleRate();
  const std::vector<float> before = PullSeconds(player, 1.0);
  const std::size_t half = before.size() / 4;
  c.apply(player);
  const std::vector<float> after = PullSeconds(player, 0.5);
  const auto settled = static_cast<std::size_t>(0.1 * rate);  // 100 ms after the change
  const std::size_t window = after.size() / 2 - settled;

  if (c.hz == 0.0) {
    EXPECT_LT(media_test::LevelDb(after, settled, window), -90.0);
    return;
  }
  EXPECT_NEAR(ToneFrequency(after, rate, settled, window), c.hz, c.hz * 0.01);
  EXPECT_NEAR(media_test::LevelDb(after, settled, window) - media_test::LevelDb(before, half, half), c.level_db,
              0.5);
  // No gap at the moment of the change (a 440 Hz tone crosses zero far more
  // often than every 2 ms, so a longer quiet stretch is a dropout).
  std::vector<float> joined(before.end() - static_cast<long>(half), before.end());
  joined.insert(joined.end(), after.begin(), after.end());
  EXPECT_LT(media_test::LongestQuietRun(joined, 0, joined.size() / 2, 1e-4f), static_cast<std::size_t>(rate / 500));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChangeWhilePlaying,
    ::testing::Values(Change{"Pitch", [](MoviePlayer& p) { p.SetPitch(5); }, 587.33, 0.0},
                      Change{"Tempo", [](MoviePlayer& p) { p.SetTempo(-50); }, 440.0, 0.0},
                      Change{"Rate", [](MoviePlayer& p) { p.setRate(0.5); }, 220.0, 0.0},
                      Change{"VolumeMinus20dB", [](MoviePlayer& p) { p.setVolume(-2000); }, 440.0, -20.0},
                      Change{"Mute", [](MoviePlayer& p) { p.setVolume(-10000); }, 0.0, 0.0}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
