// The picture path through the real engine and a real shown window: pictures
// prepared at the size the video area draws them and painted as they are;
// stills of the whole frame at its display aspect (widescreen video as it is
// seen, square-pixel video exactly as always); and videos of widths FFmpeg's
// vector code overruns, played to the end.

#include <QImageReader>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>

#include "controls/movie_player.h"
#include "controls/movie_player_surface.h"
#include "media/support/media_clips.h"
#include "media/support/player_driver.h"
#include "media/support/reference_decode.h"

namespace {

constexpr int kWaitMs = 10000;

QSize AreaOf(const MoviePlayer& player) { return static_cast<MovieSurface*>(player.VideoSurface())->DeviceSize(); }

bool PreparedFor(const MoviePlayer& player, QSize area) {
  const media::VideoFramePtr picture = player.ShownPicture();
  return picture && picture->box.width == area.width() && picture->box.height == area.height();
}

// The picture fills the area one way and keeps its shape.
void ExpectFits(const MoviePlayer& player, QSize area, double display_aspect) {
  const media::VideoFramePtr picture = player.ShownPicture();
  ASSERT_TRUE(picture);
  EXPECT_LE(picture->width, area.width());
  EXPECT_LE(picture->height, area.height());
  EXPECT_TRUE(area.width() - picture->width <= 2 || area.height() - picture->height <= 2)
      << picture->width << "x" << picture->height << " in " << area.width() << "x" << area.height();
  EXPECT_NEAR(static_cast<double>(picture->width) / picture->height, display_aspect, display_aspect * 0.02);
}

std::string SmallClip() { return media_test::MovieClip("area.mp4", 3.0); }  // 176x144, square pixels

class ShownPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    player_.resize(415, 309);  // the main window's video area at 96 dpi
    player_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&player_));
  }
  MoviePlayer player_{nullptr, MoviePlayer::AudioOutput::Pulled};
};

TEST_F(ShownPlayer, PreparesPicturesForTheAreaTheyAreDrawnIn) {
  const double aspect = 176.0 / 144.0;
  player_.setMediaFile(QString::fromStdString(SmallClip()));
  ASSERT_TRUE(media_test::WaitForPicture(player_));
  ASSERT_TRUE(QTest::qWaitFor([&] { return PreparedFor(player_, AreaOf(player_)); }, kWaitMs));
  ExpectFits(player_, AreaOf(player_), aspect);

  // Paused: the picture on screen is prepared again for the new size.
  player_.resize(640, 200);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PreparedFor(player_, AreaOf(player_)); }, kWaitMs));
  ExpectFits(player_, AreaOf(player_), aspect);

  // Playing: the next picture already has the new size.
  player_.Play();
  media_test::PullSeconds(player_, 0.5);
  const double before = player_.ShownPicture()->time;
  player_.resize(300, 300);
  QCoreApplication::processEvents();
  // Under load the video may trail the pulled sound: wait for the next picture.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        media_test::PullSeconds(player_, 0.02);
        return player_.ShownPicture()->time > before;
      },
      kWaitMs));
  EXPECT_TRUE(PreparedFor(player_, AreaOf(player_)));
  ExpectFits(player_, AreaOf(player_), aspect);
}

TEST_F(ShownPlayer, PaintsThePreparedPictureOneToOne) {
  player_.setMediaFile(QString::fromStdString(SmallClip()));
  ASSERT_TRUE(media_test::WaitForPicture(player_));
  ASSERT_TRUE(QTest::qWaitFor([&] { return PreparedFor(player_, AreaOf(player_)); }, kWaitMs));
  const media::VideoFramePtr picture = player_.ShownPicture();
  const QImage painted = player_.VideoSurface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(painted.size(), AreaOf(player_));
  const QImage prepared =
      QImage(picture->Pixels(), picture->width, picture->height, picture->stride, QImage::Format_RGB32);
  const QPoint corner((painted.width() - picture->width) / 2, (painted.height() - picture->height) / 2);
  EXPECT_EQ(painted.copy(QRect(corner, prepared.size())), prepared) << "the picture was resampled when painted";
  EXPECT_EQ(painted.pixel(0, 0), qRgb(0, 0, 0)) << "black around the picture";
}

TEST_F(ShownPlayer, FullScreenPicturesAreMadeForTheScreen) {
  player_.setMediaFile(QString::fromStdString(SmallClip()));
  ASSERT_TRUE(media_test::WaitForPicture(player_));
  const QSize window_area = AreaOf(player_);
  player_.SetFullScreen(true);
  const QSize screen = player_.screen()->geometry().size() * player_.VideoSurface()->devicePixelRatioF();
  ASSERT_TRUE(QTest::qWaitFor([&] { return AreaOf(player_) == screen && PreparedFor(player_, screen); }, kWaitMs));
  ExpectFits(player_, screen, 176.0 / 144.0);
  player_.SetFullScreen(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PreparedFor(player_, window_area); }, kWaitMs));
}

QImage ReadStill(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  QImage image = reader.read();
  EXPECT_FALSE(image.isNull()) << path << ": " << reader.errorString().toStdString();
  return image;
}

struct StillCase {
  const char* name;
  std::int16_t format;
  const char* ext;
  bool lossless;
};

void PrintTo(const StillCase& c, std::ostream* os) { *os << c.name; }

const StillCase kStills[] = {{"Bmp", 0, "bmp", true},
                             {"Jpeg", 1, "jpg", false},
                             {"Png", 2, "png", true},
                             {"Tiff", 3, "tif", true},
                             {"Gif", 4, "gif", false}};

class Stills : public ::testing::TestWithParam<StillCase> {
 protected:
  // Opens the clip, moves to `seconds` and reads back the snapshot written there.
  QImage SnapshotAt(const std::string& clip, double seconds, const std::string& name) {
    player_.setMediaFile(QString::fromStdString(clip));
    player_.SetPosition(seconds);
    const StillCase c = GetParam();
    const std::string path = media_test::ClipDir() + "/" + name + "-" + c.name + "." + c.ext;
    player_.SaveSnapshot(QString::fromStdString(path), c.format);
    return ReadStill(path);
  }
  MoviePlayer player_{nullptr, MoviePlayer::AudioOutput::Pulled};
};

// A DVD picture: 720x576 pixels shown at 16:9, that is 1024x576.
TEST_P(Stills, OfWidescreenVideoHaveItsDisplayAspect) {
  const StillCase c = GetParam();
  const std::string clip = media_test::MakeClip(
      "wide.mpg", "-f lavfi -i testsrc2=size=720x576:rate=25 -t 2 -c:v mpeg2video -b:v 4M -g 12 -aspect 16:9 -f mpeg");
  const QImage still = SnapshotAt(clip, 1.0, "wide");
  EXPECT_EQ(still.size(), QSize(1024, 576));
  // The frame stretched sideways as the window shows it, not cut or shifted.
  const QImage expected = media_test::ReferencePicture(clip, 1.0).scaled(1024, 576, Qt::IgnoreAspectRatio,
                                                                         Qt::SmoothTransformation);
  EXPECT_LT(media_test::DifferentPixels(still, expected, 64), c.lossless ? 0.02 : 0.08);
  EXPECT_EQ(player_.CurrentImage().size(), QSize(1024, 576));

  const std::string preview = media_test::ClipDir() + "/wide-preview-" + c.name + ".bmp";
  ASSERT_TRUE(player_.SaveFrameBitmap(QString::fromStdString(preview)));
  EXPECT_EQ(ReadStill(preview).size(), QSize(1024, 576));
}

// Square pixels: the frame's own size and exactly the pixels a plain decode
// and conversion gives, as stills always had.
TEST_P(Stills, OfSquarePixelVideoAreTheFrameAsDecoded) {
  const std::string clip = SmallClip();
  player_.resize(415, 309);
  player_.show();  // pictures on screen are prepared at another size: the still is not one of them
  const QImage still = SnapshotAt(clip, 1.48, "square");
  ASSERT_EQ(still.size(), QSize(176, 144));
  if (GetParam().lossless) {
    EXPECT_EQ(media_test::DifferentPixels(still, media_test::ReferencePicture(clip, 1.48), 0), 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, Stills, ::testing::ValuesIn(kStills),
                         [](const auto& p) { return std::string(p.param.name); });

struct OddClip {
  const char* name;
  const char* make;
  QSize size;
};

void PrintTo(const OddClip& c, std::ostream* os) { *os << c.name; }

class OddWidths : public ::testing::TestWithParam<OddClip> {};

// Widths at which a picture written into an exact-size buffer corrupted the
// heap: played through the whole engine, with stills along the way.
TEST_P(OddWidths, PlayToTheEndAndGiveStills) {
  const OddClip c = GetParam();
  const std::string clip = media_test::MakeClip(c.name, c.make);
  ASSERT_FALSE(clip.empty());
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.resize(415, 309);
  player.show();
  player.setMediaFile(QString::fromStdString(clip));
  ASSERT_TRUE(player.HasVideo());
  ASSERT_TRUE(media_test::WaitForPicture(player));
  player.Play();
  media_test::PullSeconds(player, 1.0);
  for (const StillCase& s : kStills) {
    const std::string path = media_test::ClipDir() + "/" + c.name + "." + s.ext;
    player.SaveSnapshot(QString::fromStdString(path), s.format);
    EXPECT_EQ(ReadStill(path).size(), c.size) << s.name;
  }
  media_test::PullToEnd(player);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_DOUBLE_EQ(player.Position(), player.Duration());
  EXPECT_EQ(player.CurrentImage().size(), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, OddWidths,
    ::testing::Values(
        OddClip{"odd-426.mp4",
                "-f lavfi -i testsrc2=size=426x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=44100 -t 2 "
                "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac",
                {426, 240}},
        OddClip{"odd-106.avi", "-f lavfi -i testsrc2=size=106x80:rate=25 -t 2 -c:v mpeg4 -q:v 3", {106, 80}},
        OddClip{"odd-120.wmv", "-f lavfi -i testsrc2=size=120x90:rate=25 -t 2 -c:v wmv2 -b:v 300k", {120, 90}},
        OddClip{"odd-104.mpg", "-f lavfi -i testsrc2=size=104x76:rate=25 -t 2 -c:v mpeg2video -b:v 500k -f mpeg",
                {104, 76}}),
    [](const auto& p) {
      std::string name = p.param.name;
      for (char& ch : name)
        if (ch == '-' || ch == '.') ch = '_';
      return name;
    });

}  // namespace
