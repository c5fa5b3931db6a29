// Opening files: every container the player is meant for opens with its
// length known before setMediaFile returns, starts at 0 and plays; files that
// are not playable leave no media open and say why.

#include <gtest/gtest.h>

#include <string>

#include "controls/movie_player.h"
#include "media/support/media_clips.h"
#include "media/support/player_driver.h"
#include "media/support/sound_measure.h"

namespace {

using media_test::MovieClip;

class OpenContainer : public ::testing::TestWithParam<const char*> {};

TEST_P(OpenContainer, KnowsLengthAndPlaysSoundAndPicture) {
  const std::string path = MovieClip(std::string("clip.") + GetParam(), 3.0);
  ASSERT_FALSE(path.empty());
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(path));
  EXPECT_EQ(player.MediaFile().toStdString(), path);
  EXPECT_NEAR(player.Duration(), 3.0, 0.15);
  EXPECT_TRUE(player.ErrorText().isEmpty()) << player.ErrorText().toStdString();
  EXPECT_DOUBLE_EQ(player.Position(), 0.0);
  ASSERT_TRUE(player.HasAudio());
  ASSERT_TRUE(player.HasVideo());
  ASSERT_TRUE(media_test::WaitForPicture(player));
  EXPECT_EQ(player.CurrentImage().size(), QSize(176, 144));

  player.Play();
  const std::vector<float> sound = media_test::PullSeconds(player, 1.0);
  // Media zero is where the streams start, so the tone is there at once.
  EXPECT_NEAR(media_test::ToneFrequency(sound, player.AudioSampleRate(), 0, sound.size() / 2), 440.0, 3.0);
  EXPECT_NEAR(player.Position(), 1.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Containers, OpenContainer,
                         ::testing::Values("mp4", "mpg", "mpeg", "avi", "mov", "flv", "ts", "m2ts", "wmv", "3gp",
                                           "vob", "f4v"),
                         [](const auto& p) { return std::string(p.param); });

struct BadFile {
  const char* name;
  std::string (*make)();
};

std::string Missing() { return media_test::ClipDir() + "/no-such-file.mp4"; }
std::string Empty() { return media_test::WriteFile("empty.mp4", ""); }
std::string Text() { return media_test::WriteFile("notes.avi", std::string(4000, 'x') + "hello, not a movie\n"); }
std::string TextNamedTxt() { return media_test::WriteFile("readme.txt", "Just some words.\nAnd more words.\n"); }
std::string Truncated() {
  // An MP4 keeps its index at the end by default: cut that off.
  const std::string whole = MovieClip("whole.mp4", 3.0);
  std::FILE* f = std::fopen(whole.c_str(), "rb");
  std::string bytes(4096, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  return media_test::WriteFile("truncated.mp4", bytes);
}

class OpenBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(OpenBadFile, LeavesNoMediaOpenAndGivesAReason) {
  const std::string path = GetParam().make();
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(path));
  EXPECT_EQ(player.MediaFile().toStdString(), path);
  EXPECT_EQ(player.Duration(), 0.0);
  EXPECT_FALSE(player.IsOpen());
  EXPECT_FALSE(player.ErrorText().isEmpty());
  // Every operation stays harmless without media.
  player.Play();
  player.SetPosition(1.0);
  player.Pause();
  player.Stop();
  EXPECT_EQ(player.Position(), 0.0);
  EXPECT_FALSE(player.SaveFrameBitmap(QString::fromStdString(media_test::ClipDir() + "/none.bmp")));
  player.resize(320, 240);
  EXPECT_FALSE(player.grab().isNull());  // paints the reason, does not crash

  // And a good file opens afterwards.
  player.setMediaFile(QString::fromStdString(MovieClip("after-bad.mp4", 1.0)));
  EXPECT_GT(player.Duration(), 0.5);
  EXPECT_TRUE(player.ErrorText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, OpenBadFile,
                         ::testing::Values(BadFile{"Missing", Missing},
                                           BadFile{"Empty", Empty}, BadFile{"Text", Text},
                                           BadFile{"TextNamedTxt", TextNamedTxt}, BadFile{"Truncated", Truncated}),
                         [](const auto& p) { return std::string(p.param.name); });

// A file played to its end leaves nothing behind for the next one: that plays
// from its own start, by its own sound, to its own end.
class OpenAfterTheEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(OpenAfterTheEnd, PlaysTheNextFileFromItsStart) {
  const std::string ext = GetParam();
  const bool sound_only = ext == "mp3";
  auto clip = [&](const std::string& name, double seconds) {
    return sound_only ? media_test::MakeClip(name + "." + ext, "-f lavfi -i sine=frequency=440:sample_rate=44100 -t " +
                                                                   std::to_string(seconds))
                      : MovieClip(name + "." + ext, seconds);
  };
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(clip("ended", 1.5)));
  player.Play();
  media_test::PullToEnd(player);
  ASSERT_FALSE(player.IsPlaying());

  player.setMediaFile(QString::fromStdString(clip("after-ended", 3.0)));
  player.Play();
  const std::vector<float> sound = media_test::PullSeconds(player, 1.0);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NEAR(player.Position(), 1.0, 0.05);
  EXPECT_NEAR(static_cast<double>(sound.size() / 2) / player.AudioSampleRate(), 1.0, 0.05);
  media_test::PullToEnd(player);
  EXPECT_DOUBLE_EQ(player.Position(), player.Duration());
}

INSTANTIATE_TEST_SUITE_P(Files, OpenAfterTheEnd, ::testing::Values("mp3", "mp4"));

TEST(OpenAfterPlaying, ReplacesTheMediaAndKeepsTheSettings) {
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.SetTempo(-20);
  player.SetPitch(5);
  player.setMediaFile(QString::fromStdString(MovieClip("first.mp4", 2.0)));
  player.Play();
  media_test::PullSeconds(player, 0.5);
  player.setMediaFile(QString::fromStdString(MovieClip("second.avi", 3.0)));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Position(), 0.0);
  EXPECT_NEAR(player.Duration(), 3.0, 0.15);
  player.Play();
  const std::vector<float> sound = media_test::PullSeconds(player, 1.5);
  // 440 Hz five semitones up, and 1.5 s heard cover 1.2 s of media.
  EXPECT_NEAR(media_test::ToneFrequency(sound, player.AudioSampleRate(), 22050, 22050), 587.3, 6.0);
  EXPECT_NEAR(player.Position(), 1.2, 0.05);
}

}  // namespace
