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

QImage Picture(const char* name, QSize size, qreal dpr = 1.0) {
  return Argb(ButtonPicture(QString::fromLatin1(name), size, dpr));
}

// Every picture file there is; the resources register with the first picture.
QStringList PictureFiles() {
  ButtonPicture(QStringLiteral("play"), QSize(20, 23));
  QStringList names;
  for (const QString& file : QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")}))
    names.append(QFileInfo(file).completeBaseName());
  return names;
}

// --- the comparison with the accepted renders -------------------------------

// Anti-aliasing may shade an edge pixel differently: a pixel counts as
// different when one of its channels (alpha, red, green, blue, premultiplied,
// 0..255) is off by more than kChannelTolerance, and a picture passes with at
// most kDifferingShare of its pixels different. The web-site button's
// lettering was drawn with the desktop's font hinted to whole pixels, which
// puts its letters up to half a pixel off their outlines: that one button
// passes with at most kLetteringShare different.
constexpr int kChannelTolerance = 64;
constexpr double kDifferingShare = 0.01;
constexpr double kLetteringShare = 0.04;

struct Difference {
  bool sameSize = false;
  int differing = 0;
  int pixels = 0;
  bool within(double share) const { return sameSize && differing <= share * pixels; }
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
void ExpectLooksAsAccepted(const QImage& actual, const QString& path, double share = kDifferingShare) {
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
  EXPECT_TRUE(d.within(share)) << d.differing << " of " << d.pixels << " pixels differ";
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
    // A picture without its file would show the neutral dot.
    EXPECT_NE(Argb(picture), Picture("noSuchPicture", picture.deviceIndependentSize().toSize(), dpr));
    const double share = b->objectName() == QLatin1String("cmdHalvorsk") ? kLetteringShare : kDifferingShare;
    ExpectLooksAsAccepted(Argb(picture), QStringLiteral("buttons/") + b->objectName() + Suffix(dpr), share);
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
  for (int side : {16, 24, 32, 48, 64, 128, 256}) {
    const QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0);
    EXPECT_EQ(pixmap.size(), QSize(side, side));
    ExpectLooksAsAccepted(Argb(pixmap), QStringLiteral("icon/%1").arg(side));
  }
}

// The thresholds still tell apart the pictures that differ least, and a
// picture moved by one pixel.
TEST(ButtonPictures, TheComparisonTellsDistinctPicturesApart) {
  const auto accepted = [](const char* path) {
    return QImage(QStringLiteral(TUNEVANE_PICTURES_DIR "/") + QLatin1String(path) + QStringLiteral(".png"));
  };
  const QImage play = accepted("buttons/tlbCmdPlay");
  ASSERT_FALSE(play.isNull());
  EXPECT_TRUE(Compare(play, play).within(kDifferingShare));
  EXPECT_FALSE(Compare(play, accepted("buttons/tlbCmdPause")).within(kDifferingShare));
  EXPECT_FALSE(Compare(play, play.copy(1, 0, play.width(), play.height())).within(kDifferingShare));
  EXPECT_FALSE(Compare(accepted("buttons/cmdAddMark"), accepted("buttons/cmdDeleteMark")).within(kDifferingShare));
  EXPECT_FALSE(Compare(accepted("menu/mnuLoopWinBack"), accepted("menu/mnuLoopWinFF")).within(kDifferingShare));
  const QImage site = accepted("buttons/cmdHalvorsk");
  ASSERT_FALSE(site.isNull());
  EXPECT_FALSE(Compare(site, site.copy(1, 0, site.width(), site.height())).within(kLetteringShare));
}

// --- the pictures themselves --------------------------------------------------

TEST(ButtonPictures, EveryPictureFileGivesAVisiblePictureOfTheAskedSize) {
  const QStringList files = PictureFiles();
  ASSERT_FALSE(files.isEmpty());
  // The toolbar, transport, step, volume and web-site sizes.
  const QSize sizes[] = {{20, 23}, {40, 43}, {22, 13}, {12, 16}, {101, 25}};
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    for (const QSize size : sizes) {
      for (qreal dpr : {1.0, 2.0}) {
        const QPixmap pixmap = ButtonPicture(name, size, dpr);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), size);
        EXPECT_EQ(pixmap.size(), size * dpr);
        EXPECT_GT(OpaquePixels(pixmap), 0);
        // A file Qt cannot read would fall back to the neutral dot.
        if (name != QLatin1String("unknown")) {
          EXPECT_NE(Argb(pixmap), Picture("noSuchPicture", size, dpr));
        }
      }
    }
  }
}

TEST(ButtonPictures, DistinctButtonsLookDifferent) {
  const QSize toolbar(20, 23);
  const QImage play = Picture("play", toolbar);
  const QImage pause = Picture("pause", toolbar);
  const QImage stop = Picture("stop", toolbar);
  EXPECT_NE(play, pause);
  EXPECT_NE(play, stop);
  EXPECT_NE(pause, stop);
  EXPECT_NE(Picture("step-up", QSize(22, 13)), Picture("step-down", QSize(22, 13)));
  EXPECT_NE(Picture("volume-up", QSize(12, 16)), Picture("volume-down", QSize(12, 16)));
}

TEST(ButtonPictures, UnknownNameGetsANeutralDot) {
  const QPixmap dot = ButtonPicture(QStringLiteral("noSuchPicture"), QSize(20, 23));
  ASSERT_FALSE(dot.isNull());
  EXPECT_GT(OpaquePixels(dot), 0);
  EXPECT_NE(Argb(dot), Picture("play", QSize(20, 23)));
}

TEST(ButtonPictures, ProgramIconHasSmallAndLargeSizes) {
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_GT(OpaquePixels(icon.pixmap(16, 16)), 0);
  EXPECT_GT(OpaquePixels(icon.pixmap(64, 64)), 0);
}
