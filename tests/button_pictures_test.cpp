#include "controls/button_pictures.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

struct Button {
  const char* name;
  int width;
  int height;
};

// Every button the window shows, at the size it is shown.
const Button kButtons[] = {
    {"tlbCmdOpen", 20, 23}, {"tlbCmdLoadExcerpt", 20, 23}, {"tlbCmdSaveExcerpt", 20, 23},
    {"tlbCmdPause", 20, 23}, {"tlbCmdRewind", 20, 23}, {"tlbCmdLoopWinBack", 20, 23},
    {"tlbCmdStop", 20, 23}, {"tlbCmdLoopWinForward", 20, 23}, {"tlbCmdFForward", 20, 23},
    {"tlbCmdPlayLoop", 20, 23}, {"tlbCmdPlay", 20, 23}, {"tlbCmdResize", 20, 23},
    {"tlbCmdSnapshot", 20, 23}, {"tlbCmdSnapshotFolder", 20, 23}, {"cmdKeyCalc", 20, 23},
    {"cmdMovieSpeedCalc", 20, 23}, {"cmdHelp", 20, 23}, {"cmdAbout", 20, 23},
    {"tlbCmdWindowed", 20, 23}, {"cmdExit", 20, 23}, {"cmdOnlineSupport", 20, 23},
    {"cmdOpen", 40, 43}, {"cmdPause", 40, 43}, {"cmdRewind", 40, 43},
    {"cmdLoopWinBack", 40, 43}, {"cmdStop", 40, 43}, {"cmdLoopWinForward", 40, 43},
    {"cmdFForward", 40, 43}, {"cmdPlayLoop", 40, 43}, {"cmdPlay", 40, 43},
    {"cmdSnapshot", 40, 43}, {"cmdHalvorsk", 101, 25}, {"cmdGainDown", 12, 16},
    {"cmdGainUp", 12, 16}, {"cmdAddMark", 22, 22}, {"cmdDeleteMark", 22, 22},
    {"cmdClearMark", 22, 22}, {"cmdResetAll", 22, 22},
    {"cmdTempo10Up", 22, 13}, {"cmdTempo1Up", 22, 13}, {"cmdTempoReset", 22, 13},
    {"cmdTempo1Down", 22, 13}, {"cmdTempo10Down", 22, 13},
    {"cmdPitch12UpSemi", 22, 16}, {"cmdPitch1UpSemi", 22, 16}, {"cmdPitchResetSemi", 22, 16},
    {"cmdPitch1DownSemi", 22, 16}, {"cmdPitch12DownSemi", 22, 16},
    {"cmdPitch10UpGrad", 22, 16}, {"cmdPitch1UpGrad", 22, 16}, {"cmdPitchResetGrad", 22, 16},
    {"cmdPitch1DownGrad", 22, 16}, {"cmdPitch10DownGrad", 22, 16},
    {"cmdRate10Up", 22, 14}, {"cmdRate1Up", 22, 14}, {"cmdRateReset", 22, 14},
    {"cmdRate1Down", 22, 14}, {"cmdRate10Down", 22, 14},
};

int OpaquePixels(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
  return count;
}

QImage Picture(const char* name, QSize size) {
  return ButtonPicture(QString::fromLatin1(name), size).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TEST(ButtonPictures, EveryButtonHasAVisiblePictureOfItsSize) {
  for (const Button& b : kButtons) {
    SCOPED_TRACE(b.name);
    const QSize size(b.width, b.height);
    for (qreal dpr : {1.0, 2.0}) {
      const QPixmap pixmap = ButtonPicture(QString::fromLatin1(b.name), size, dpr);
      ASSERT_FALSE(pixmap.isNull());
      EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), size);
      EXPECT_EQ(pixmap.size(), size * dpr);
      EXPECT_GT(OpaquePixels(pixmap), 0);
    }
    // A name the table misses would fall back to the neutral dot.
    EXPECT_NE(Picture(b.name, size), Picture("noSuchButton", size));
  }
}

TEST(ButtonPictures, DistinctButtonsLookDifferent) {
  const QSize toolbar(20, 23);
  const QImage play = Picture("tlbCmdPlay", toolbar);
  const QImage pause = Picture("tlbCmdPause", toolbar);
  const QImage stop = Picture("tlbCmdStop", toolbar);
  EXPECT_NE(play, pause);
  EXPECT_NE(play, stop);
  EXPECT_NE(pause, stop);
  EXPECT_NE(Picture("cmdTempo1Up", QSize(22, 13)), Picture("cmdTempo1Down", QSize(22, 13)));
  EXPECT_NE(Picture("cmdGainUp", QSize(12, 16)), Picture("cmdGainDown", QSize(12, 16)));
}

TEST(ButtonPictures, UnknownNameGetsANeutralDot) {
  const QPixmap dot = ButtonPicture(QStringLiteral("noSuchButton"), QSize(20, 23));
  ASSERT_FALSE(dot.isNull());
  EXPECT_GT(OpaquePixels(dot), 0);
  EXPECT_NE(dot.toImage(), Picture("tlbCmdPlay", QSize(20, 23)));
}

TEST(ButtonPictures, ProgramIconHasSmallAndLargeSizes) {
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_GT(OpaquePixels(icon.pixmap(16, 16)), 0);
  EXPECT_GT(OpaquePixels(icon.pixmap(64, 64)), 0);
}
