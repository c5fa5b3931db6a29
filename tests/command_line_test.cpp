// A video named on the command line, on the real engine: what the user then
// does with the open dialog and the excerpt files must keep working on it.

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "media/support/damaged_media.h"
#include "media/support/media_clips.h"
#include "media/support/player_driver.h"
#include "platform/file_name.h"
#include "support/window_fixture.h"

namespace {

class CancelledOpen : public ::testing::TestWithParam<Edition> {};

// At its first use the open dialog holds no name; a cancel there must leave
// the video from the command line as it was: open, playing on from where it
// was, with its loop window and marks.
TEST_P(CancelledOpen, AtFirstUseLeavesTheVideoFromTheCommandLinePlaying) {
  const QString clip = QString::fromStdString(media_test::MovieClip("cancel.mp4", 10));
  RealEngineWindow s(clip, GetParam());
  frmMain* w = s.window.get();
  ASSERT_GT(s.player->Duration(), 9);
  w->sldBegin->setValue(2);
  w->sldEnd->setValue(8);
  media_test::PullSeconds(*s.player, 3.0);
  w->AddMarkCommand();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.player->CurrentImage().isNull(); }, 10000));
  const double before = s.player->Position();
  ASSERT_GT(before, 2.5);

  w->OpenCommand();  // no answer scripted: the user cancels
  ASSERT_EQ(s.fake.dialogs.shown.size(), 1);
  EXPECT_TRUE(s.fake.dialogs.shown[0].currentName.isEmpty());
  EXPECT_TRUE(s.player->IsOpen());
  EXPECT_TRUE(s.player->IsPlaying());
  EXPECT_EQ(s.player->MediaFile(), clip);
  EXPECT_EQ(w->sldBegin->value(), 2);
  EXPECT_EQ(w->sldEnd->value(), 8);
  EXPECT_EQ(w->lstMark->count(), 1);
  media_test::PullSeconds(*s.player, 0.5);
  EXPECT_GT(s.player->Position(), before + 0.3) << "playback went on from where it was";
  EXPECT_FALSE(s.player->CurrentImage().isNull()) << "the picture stays";
}

INSTANTIATE_TEST_SUITE_P(Both, CancelledOpen, ::testing::Values(Edition::Tunevane, Edition::Classic));

TEST(CancelledOpen, OfAFileThatCannotBeOpenedClosesTheVideoAndSaysWhy) {
  const QString clip = QString::fromStdString(media_test::MovieClip("cancel2.mp4", 4));
  RealEngineWindow s(clip);
  s.fake.dialogs.answers.push_back(QString::fromStdString(media_test::WriteFile("not-a-video.mp4", "text")));
  s.window->OpenCommand();
  EXPECT_FALSE(s.player->IsOpen());
  EXPECT_FALSE(s.player->ErrorText().isEmpty());
}

// A named pipe would block the window's start in open() for ever: it is
// refused like any file the player cannot play, with the reason shown in the
// picture area and no message box.
TEST(CommandLine, APipeIsRefusedWithTheReasonInThePicture) {
  const media_test::NamedPipe pipe("command-line-pipe.mp4");
  RealEngineWindow s(QString::fromStdString(pipe.Path()));
  EXPECT_FALSE(pipe.Freed()) << "the start waited on the pipe";
  EXPECT_FALSE(s.player->IsOpen());
  EXPECT_FALSE(s.player->ErrorText().isEmpty());
  EXPECT_TRUE(media_test::HasBrightPixels(s.player->grab().toImage())) << "the reason is shown";
  EXPECT_EQ(s.window->sldPosition->max(), 1000) << "the sliders keep their design state";
  EXPECT_TRUE(s.fake.messages.shown.isEmpty());
}

// A name in bytes that are not UTF-8 (a Latin-1 "caf\xe9.mp4" from an old
// disk) opens that very file, and the player names it so that it opens again.
TEST(CommandLine, ANameThatIsNotUtf8OpensThatFile) {
  const std::string clip = media_test::MovieClip("latin1.mp4", 4);
  const std::string odd = media_test::ClipDir() + "/caf\xe9 \xc0 la cr\xe8me.mp4";
  std::filesystem::copy_file(clip, odd, std::filesystem::copy_options::overwrite_existing);
  const char* const arguments[] = {"Tunevane", odd.c_str()};
  RealEngineWindow s(frmMain::CommandLineFromArguments(2, arguments));
  ASSERT_TRUE(s.player->IsOpen()) << s.player->ErrorText().toStdString();
  EXPECT_EQ(file_name::Encode(s.player->MediaFile()).toStdString(), odd);
  EXPECT_EQ(s.window->sldEnd->max(), 4);
  media_test::PullSeconds(*s.player, 1.0);
  EXPECT_GT(s.player->Position(), 0.8) << "it plays";
  // Opened again by the name the player holds, it is the same file.
  s.player->setMediaFile(s.player->MediaFile());
  EXPECT_TRUE(s.player->IsOpen()) << s.player->ErrorText().toStdString();
}

// A damaged header claiming 2^32 - 1 seconds: the length is cut to what the
// 32-bit whole-second sliders hold, and the end of what the file holds is
// shown as that length, in the label and on the slider.
TEST(CommandLine, AFileClaimingAHugeLengthFitsTheWindow) {
  RealEngineWindow s(QString::fromStdString(media_test::DamagedFile("huge-duration.mp4")));
  ASSERT_TRUE(s.player->IsOpen()) << s.player->ErrorText().toStdString();
  EXPECT_EQ(s.window->sldEnd->max(), 2147483647);
  media_test::PullToEnd(*s.player, 10.0);
  EXPECT_FALSE(s.player->IsPlaying());
  EXPECT_EQ(s.window->lblPreviewTime->text(), QStringLiteral("596523:14:07:00"));
  EXPECT_EQ(s.window->sldPosition->value(), 2147483647);
}

// The excerpt file stores the video's path; a path relative to wherever the
// program was started could never be found again.
TEST(CommandLine, RelativeNameGivesExcerptsThatLoadAgain) {
  const std::string clip = media_test::MovieClip("relative.mp4", 4);
  const QString folder = QString::fromStdString(std::filesystem::path(clip).parent_path().string());
  const QString started = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder));
  RealEngineWindow s(QStringLiteral("relative.mp4"));
  ASSERT_TRUE(QDir::setCurrent(started));
  ASSERT_TRUE(s.player->IsOpen());
  EXPECT_EQ(s.player->MediaFile(), folder + QStringLiteral("/relative.mp4"));

  const QString excerpt = folder + QStringLiteral("/relative.tvx");
  s.fake.dialogs.answers.push_back(excerpt);
  s.window->SaveExcerptCommand();
  RealEngineWindow reader{QString()};
  reader.fake.dialogs.answers.push_back(excerpt);
  reader.window->LoadExcerptCommand();
  EXPECT_TRUE(reader.fake.messages.shown.isEmpty());
  EXPECT_TRUE(reader.player->IsOpen());
  EXPECT_EQ(reader.player->MediaFile(), folder + QStringLiteral("/relative.mp4"));
}

}  // namespace
