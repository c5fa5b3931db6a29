#include "controls/button_pictures.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QStyle>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "calculators/frm_movie_duration_calculator.h"
#include "controls/picture_button.h"
#include "support/window_fixture.h"

// What every picture looked like when it was accepted lies in
// tests/data/pictures as PNG files: buttons/<button>.png as the button shows
// it, menu/<entry>.png as the menu shows it, icon/<side>.png for the window
// icon; "@2x" marks the renders for a screen of twice the pixel density
// (ctest runs this executable a second time with QT_SCALE_FACTOR=2).
//
// After changing a picture on purpose, write the new renders over the old
// ones and look at them before committing:
//   TUNEVANE_WRITE_PICTURES=tests/data/pictures build/tests/button_pictures_test
//   QT_SCALE_FACTOR=2 TUNEVANE_WRITE_PICTURES=tests/data/pictures build/tests/button_pictures_test

namespace {

QImage Argb(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

int OpaquePixels(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
  return count;
}

QImage Picture(const char* name, QSize size) { return Argb(ButtonPicture(QString::fromLatin1(name), size)); }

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


// --- the comparison with the accepted renders -------------------------------

// Anti-aliasing may shade an edge pixel differently: a pixel counts as
// different only when one of its channels (alpha, red, green, blue,
// premultiplied, 0..255) is off by more than kChannelTolerance, and a picture
// passes with at most kDifferingShare of its pixels different. A picture
// moved by a pixel, a missing stroke or a wrong colour fails.
constexpr int kChannelTolerance = 64;
constexpr double kDifferingShare = 0.04;

struct Difference {
  bool sameSize = false;
  int differing = 0;
  int pixels = 0;
  bool acceptable() const { return sameSize && differing <= kDifferingShare * pixels; }
};

Difference Compare(const QImage& actual, const QImage& accepted) {
  Difference d;
  d.sameSize = actual.size() == accepted.size();
  if (!d.sameSize) return d;
  const QImage a = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage b = accepted.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  d.pixels = a.width() * a.height();
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      const int off = std::max({std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
      d.differing += off > kChannelTolerance ? 1 : 0;
    }
  }
  return d;
}

QString Suffix(qreal dpr) { return dpr > 1.5 ? QStringLiteral("@2x") : QString(); }

// Compares a render with the accepted one at `path` (below tests/data/pictures,
// without ".png"), or writes it there instead when asked to.
void ExpectLooksAsAccepted(const QImage& actual, const QString& path) {
  SCOPED_TRACE(path.toStdString());
  const QString file = path + QStringLiteral(".png");
  const QString out = qEnvironmentVariable("TUNEVANE_WRITE_PICTURES");
  if (!out.isEmpty()) {
    const QString target = QDir(out).filePath(file);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
    ASSERT_TRUE(actual.save(target, "PNG", 0));
    return;
  }
  const QImage accepted(QDir(QStringLiteral(TUNEVANE_PICTURES_DIR)).filePath(file));
  ASSERT_FALSE(accepted.isNull()) << "no accepted render " << file.toStdString();
  const Difference d = Compare(actual, accepted);
  EXPECT_TRUE(d.sameSize) << "size " << actual.width() << "x" << actual.height() << ", accepted "
                          << accepted.width() << "x" << accepted.height();
  EXPECT_TRUE(d.acceptable()) << d.differing << " of " << d.pixels << " pixels differ";
}

// The picture buttons of a window: those with a caption show their text, not a picture.
QList<PictureButton*> PictureButtons(const QWidget* window) {
  QList<PictureButton*> buttons;
  for (PictureButton* b : window->findChildren<PictureButton*>())
    if (b->text().isEmpty()) buttons.append(b);
  return buttons;
}

void ExpectButtonsLookAsAccepted(const QWidget* window) {
  const QList<PictureButton*> buttons = PictureButtons(window);
  ASSERT_FALSE(buttons.isEmpty());
  const qreal dpr = window->devicePixelRatioF();
  for (const PictureButton* b : buttons) {
    SCOPED_TRACE(b->objectName().toStdString());
    const QPixmap& picture = b->picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.devicePixelRatio(), dpr);
    ExpectLooksAsAccepted(Argb(picture), QStringLiteral("buttons/") + b->objectName() + Suffix(dpr));
  }
}

}  // namespace

// --- every picture a user sees, as it was accepted -------------------------

class PicturesOfEdition : public ::testing::TestWithParam<Edition> {};

TEST_P(PicturesOfEdition, EveryButtonOfTheMainWindowLooksAsAccepted) {
  WindowHarness h(GetParam());
  ExpectButtonsLookAsAccepted(h.window.get());
}

INSTANTIATE_TEST_SUITE_P(Both, PicturesOfEdition, ::testing::Values(Edition::Tunevane, Edition::Classic));

TEST(ButtonPictures, EveryButtonOfTheDurationCalculatorLooksAsAccepted) {
  WindowHarness h;
  frmMovieDurationCalculator calculator;
  ExpectButtonsLookAsAccepted(&calculator);
}

TEST(ButtonPictures, TheMenuShowsItsPicturesAsAccepted) {
  WindowHarness h(Edition::Tunevane);
  h.window->Load(QString());
  const qreal dpr = h.window->devicePixelRatioF();
  int pictures = 0;
  for (const QMenu* menu : h.window->SmartMenuXP1->findChildren<QMenu*>()) {
    const int side = menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu);
    for (const QAction* a : menu->actions()) {
      if (a->icon().isNull()) continue;
      ++pictures;
      ExpectLooksAsAccepted(Argb(a->icon().pixmap(QSize(side, side), dpr)),
                            QStringLiteral("menu/") + a->objectName() + Suffix(dpr));
    }
  }
  EXPECT_GT(pictures, 0);
}

TEST(ButtonPictures, ProgramIconLooksAsAccepted) {
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_GT(OpaquePixels(icon.pixmap(16, 16)), 0);
  EXPECT_GT(OpaquePixels(icon.pixmap(64, 64)), 0);
  for (int side : {16, 24, 32, 48, 64, 128, 256}) {
    const QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0);
    EXPECT_EQ(pixmap.size(), QSize(side, side));
    ExpectLooksAsAccepted(Argb(pixmap), QStringLiteral("icon/%1").arg(side));
  }
}

// The thresholds must still tell pictures apart that a user tells apart.
TEST(ButtonPictures, TheComparisonTellsDistinctPicturesApart) {
  const QString dir = QStringLiteral(TUNEVANE_PICTURES_DIR "/buttons/");
  const QImage play(dir + QStringLiteral("tlbCmdPlay.png"));
  const QImage pause(dir + QStringLiteral("tlbCmdPause.png"));
  const QImage stop(dir + QStringLiteral("tlbCmdStop.png"));
  const QImage rewind(dir + QStringLiteral("tlbCmdRewind.png"));
  const QImage fforward(dir + QStringLiteral("tlbCmdFForward.png"));
  ASSERT_FALSE(play.isNull());
  EXPECT_TRUE(Compare(play, play).acceptable());
  EXPECT_FALSE(Compare(play, pause).acceptable());
  EXPECT_FALSE(Compare(pause, stop).acceptable());
  EXPECT_FALSE(Compare(rewind, fforward).acceptable());
  // Moved by one pixel.
  EXPECT_FALSE(Compare(play, play.copy(1, 0, play.width(), play.height())).acceptable());
}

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
