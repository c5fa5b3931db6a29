// The video area as a widget: full screen and back (also by Esc), the
// double-click event, the reason text for a file that does not open, and
// stills of the picture shown.

#include <QImageReader>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controls/movie_player.h"
#include "media/support/media_clips.h"
#include "media/support/player_driver.h"
#include "media/support/reference_decode.h"

namespace {

using media_test::HasBrightPixels;

TEST(VideoArea, GoesFullScreenAndBackByEscape) {
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.resize(320, 240);
  player.show();
  player.setMediaFile(QString::fromStdString(media_test::MovieClip("widget.mp4", 1.0)));
  QWidget* surface = player.VideoSurface();
  player.SetFullScreen(true);
  EXPECT_TRUE(player.IsFullScreen());
  // Full screen turns the video surface into a top-level window of its own.
  EXPECT_TRUE(surface->isWindow());
  EXPECT_TRUE(surface->isVisible());
  QTest::keyClick(surface, Qt::Key_Escape);
  EXPECT_FALSE(player.IsFullScreen());
  // Escape sent to the separate surface window puts the surface back inside the player.
  EXPECT_EQ(surface->parentWidget(), &player);
  player.SetFullScreen(true);
  player.SetFullScreen(false);
  // SetFullScreen(false) must reparent the surface just as Escape does.
  EXPECT_EQ(surface->parentWidget(), &player);
  // The test ends with the surface still a separate window, so the player's destructor has to
  // dispose of it.
  player.SetFullScreen(true);  // destroyed while full screen: must not leak or crash
}

TEST(VideoArea, DoubleClickRaisesVideoActivated) {
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.resize(320, 240);
  player.show();
  QSignalSpy activated(&player, &MoviePlayer::VideoActivated);
  // The double-click goes to the surface itself, not the player, and must be reported once through
  // VideoActivated.
  QTest::mouseDClick(player.VideoSurface(), Qt::LeftButton);
  EXPECT_EQ(activated.size(), 1);
}

TEST(VideoArea, PaintsThePictureOrTheReason) {
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.resize(320, 240);
  // A file holding only seven text bytes cannot open, so the player paints a reason instead of a
  // picture.
  player.setMediaFile(QString::fromStdString(media_test::WriteFile("broken.mp4", "garbage")));
  EXPECT_TRUE(HasBrightPixels(player.grab().toImage()));  // the reason, in light text
  player.setMediaFile(QString::fromStdString(media_test::MovieClip("paint.mp4", 1.0)));
  // Pictures arrive through the event loop; a grab taken before one is shown could catch only the
  // black area.
  ASSERT_TRUE(media_test::WaitForPicture(player));
  EXPECT_TRUE(HasBrightPixels(player.grab().toImage()));
  player.CloseMedia();
  // After CloseMedia neither a picture nor a reason remains, so no pixel is light.
  EXPECT_FALSE(HasBrightPixels(player.grab().toImage()));
}

// One still format: a name for the test and the file, the number passed to SaveSnapshot, the
// extension, and whether the encoding keeps pixels close to exact.
struct StillCase {
  const char* name;
  std::int16_t format;
  const char* ext;
  bool lossless;
};

class Snapshot : public ::testing::TestWithParam<StillCase> {};

TEST_P(Snapshot, WritesThePictureShownNow) {
  const StillCase c = GetParam();
  const std::string clip = media_test::MovieClip("snap.mp4", 3.0);
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(clip));
  // At 25 fps, 1.48 s is where frame 37 begins. ReferencePicture gets the same time below, so both
  // should show that frame.
  player.SetPosition(1.48);
  const std::string path = media_test::ClipDir() + "/snap-" + c.name + "." + c.ext;
  // Right after SetPosition: the still shows the new position.
  player.SaveSnapshot(QString::fromStdString(path), c.format);
  ASSERT_TRUE(std::filesystem::exists(path));
  QImageReader reader(QString::fromStdString(path));
  const QImage still = reader.read();
  ASSERT_FALSE(still.isNull()) << reader.errorString().toStdString();
  // The still keeps the clip's own 176x144 size, not the widget's size.
  EXPECT_EQ(still.size(), QSize(176, 144));
  const QImage expected = media_test::ReferencePicture(clip, 1.48);
  // Lossy formats get a wider per-pixel slack of 64 and may differ in 5% of pixels. Lossless ones
  // must stay within 24 in all but 0.1%.
  EXPECT_LT(media_test::DifferentPixels(still, expected, c.lossless ? 24 : 64), c.lossless ? 0.001 : 0.05);
}

INSTANTIATE_TEST_SUITE_P(Formats, Snapshot,
                         ::testing::Values(StillCase{"Bmp", 0, "bmp", true}, StillCase{"Jpeg", 1, "jpg", false},
                                           StillCase{"Png", 2, "png", true}, StillCase{"Tiff", 3, "tif", true},
                                           StillCase{"Gif", 4, "gif", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SaveFrameBitmap, TrueOnlyWhenWritten) {
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  const std::string none = media_test::ClipDir() + "/none.bmp";
  // With no media loaded there is no picture: SaveFrameBitmap reports false and SaveSnapshot
  // writes nothing.
  EXPECT_FALSE(player.SaveFrameBitmap(QString::fromStdString(none)));
  player.SaveSnapshot(QString::fromStdString(none), 2);
  EXPECT_FALSE(std::filesystem::exists(none));

  player.setMediaFile(QString::fromStdString(media_test::MovieClip("frame.avi", 1.0)));
  const std::string path = media_test::ClipDir() + "/frame.bmp";
  EXPECT_TRUE(player.SaveFrameBitmap(QString::fromStdString(path)));
  EXPECT_TRUE(std::filesystem::exists(path));
  // A path into a folder that does not exist makes SaveFrameBitmap report false. The next test
  // shows SaveSnapshot making such folders instead.
  EXPECT_FALSE(player.SaveFrameBitmap(QString::fromStdString(media_test::ClipDir() + "/no/such/dir/x.bmp")));
}

TEST(Snapshot, MakesAMissingFolderOnlyWhenItWritesAPicture) {
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  const std::string unused = media_test::ClipDir() + "/unused folder";
  player.SaveSnapshot(QString::fromStdString(unused + "/a.png"), 2);
  EXPECT_FALSE(std::filesystem::exists(unused)) << "no media: nothing is written, no folder made";

  player.setMediaFile(QString::fromStdString(media_test::MovieClip("frame.avi", 1.0)));
  const std::string path = media_test::ClipDir() + "/new folder/deeper/a.png";
  // Two missing folder levels must be created for this picture to be written.
  player.SaveSnapshot(QString::fromStdString(path), 2);
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
