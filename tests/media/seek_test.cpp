// Exact positioning: after SetPosition the picture is the one a plain decode
// shows at that time, for indexed containers and for MPEG streams whose
// timestamp searches land late; playing or not stays as it was.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "controls/movie_player.h"
#include "media/support/media_clips.h"
#include "media/support/player_driver.h"
#include "media/support/reference_decode.h"
#include "media/support/sound_measure.h"

namespace {

struct SeekCase {
  const char* file;
  double seconds;
};

void PrintTo(const SeekCase& c, std::ostream* os) { *os << c.file << " at " << c.seconds << " s"; }

class ExactSeek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(ExactSeek, ShowsThePictureOfThatTimeWhilePaused) {
  const SeekCase c = GetParam();
  const std::string path = media_test::MovieClip(c.file, 6.0);
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(path));
  ASSERT_TRUE(media_test::WaitForPicture(player));
  // Somewhere else first, so the picture really has to change.
  player.SetPosition(c.seconds > 3.0 ? 0.5 : 5.0);
  ASSERT_TRUE(media_test::WaitForPicture(player));
  player.SetPosition(c.seconds);
  EXPECT_DOUBLE_EQ(player.Position(), c.seconds);
  ASSERT_TRUE(media_test::WaitForPicture(player));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_DOUBLE_EQ(player.Position(), c.seconds);

  const QImage expected = media_test::ReferencePicture(path, c.seconds);
  const QImage neighbour = media_test::ReferencePicture(path, c.seconds >= 0.04 ? c.seconds - 0.04 : 0.04);
  ASSERT_FALSE(expected.isNull());
  // The fixture changes every frame, so one frame off is visible.
  ASSERT_GT(media_test::DifferentPixels(expected, neighbour), 0.002);
  EXPECT_LT(media_test::DifferentPixels(player.CurrentImage(), expected), 0.001);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExactSeek,
    ::testing::Values(SeekCase{"seek.mp4", 2.52}, SeekCase{"seek.mp4", 0.0}, SeekCase{"seek.mp4", 5.96},
                      SeekCase{"seek.mpg", 2.52}, SeekCase{"seek.mpg", 4.8}, SeekCase{"seek.mpg", 0.04},
                      SeekCase{"seek.vob", 3.36}, SeekCase{"seek.ts", 3.36}, SeekCase{"seek.avi", 1.96},
                      SeekCase{"seek.wmv", 4.44}, SeekCase{"seek.flv", 2.2}, SeekCase{"seek.mov", 5.0}),
    [](const auto& p) {
      std::string name = std::string(p.param.file).substr(5) + "_" + std::to_string(int(p.param.seconds * 100));
      return name;
    });

TEST(SeekWhilePlaying, KeepsPlayingAndSoundsFromTheTarget) {
  // A tone that steps up each second: what is heard tells where it is from.
  const std::string path = media_test::MakeClip(
      "steps.mp4",
      "-f lavfi -i testsrc2=size=176x144:rate=25 -f lavfi "
      "-i \"aevalsrc=0.5*sin(2*PI*(300+100*floor(t))*t):s=44100\" -t 5 -c:v libx264 -preset ultrafast "
      "-pix_fmt yuv420p -c:a aac -b:a 192k");
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(path));
  player.Play();
  media_test::PullSeconds(player, 0.6);
  player.SetPosition(3.2);
  EXPECT_TRUE(player.IsPlaying());
  const std::vector<float> sound = media_test::PullSeconds(player, 0.5);
  const int rate = player.AudioSampleRate();
  // From 3.2 s the tone is 600 Hz; the 300 Hz of before must not come back.
  EXPECT_NEAR(media_test::ToneFrequency(sound, rate, 0, static_cast<std::size_t>(0.1 * rate)), 600.0, 8.0);
  EXPECT_NEAR(media_test::ToneFrequency(sound, rate, 0, sound.size() / 2), 600.0, 6.0);
  EXPECT_NEAR(player.Position(), 3.7, 0.05);
}

}  // namespace
