// Where things are drawn, measured on the real widgets as they paint: the
// folder line of the snapshot options, the transpose calculator's buttons,
// where the main window first shows and Tunevane's menu bar.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "calculators/frm_key_calc.h"
#include "controls/picture_button.h"
#include "snapshots/frm_options.h"
#include "snapshots/mod_general.h"
#include "support/window_fixture.h"

namespace {

// The box around the pixels of `image` inside `area` that differ clearly
// from `background`: the ink of a text.
QRect Ink(const QImage& image, const QRect& area, QColor background) {
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int diff = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                       std::abs(c.blue() - background.blue());
      if (diff > 96) ink |= QRect(x, y, 1, 1);
    }
  return ink;
}

QImage Painted(QWidget* w) {
  QImage image = w->grab().toImage();
  // The grab is at the device pixel ratio; measure in the widget's pixels.
  if (image.size() != w->size()) image = image.scaled(w->size());
  return image;
}

// --- the snapshot options' folder line

struct FolderCase {
  const char* name;
  int depth;  // folders below the temporary one; a deep path is wider than the line
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class FolderLine : public ::testing::TestWithParam<FolderCase> {};

// The folder shows inside its box with room on both sides; a path too long
// for the box keeps its start and its own folder's name, with the middle
// left out, and the whole path in the tooltip. Change starts at the whole path.
TEST_P(FolderLine, ShowsTheFolderWithinItsBoxAndItsOwnNameAlways) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString folder = dir.path();
  for (int i = 0; i < GetParam().depth; ++i) folder += QStringLiteral("/practice-session-%1").arg(i);
  folder += QStringLiteral("/Etudes for the left hand/");
  ShownWindow h(Edition::Tunevane);
  modGeneral::snapshotFolder = folder;
  h.window->SnapshotFolderCommand();
  frmOptions* w = frmOptions::instance();
  ASSERT_NE(w, nullptr);
  QLabel* line = w->lblSnapshotFolder;

  EXPECT_EQ(line->toolTip().toStdString(), folder.toStdString());
  const QString shown = line->text();
  EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(shown), line->contentsRect().width())
      << "the line is cut at its right end";
  EXPECT_TRUE(shown.endsWith(QStringLiteral("/Etudes for the left hand/"))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith(dir.path().left(4))) << shown.toStdString();
  if (shown != folder) {
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << "left out in the middle";
  }

  // Measured in the box: its border is its outermost pixel on each side.
  const QImage box = Painted(w->fraGrabFolder);
  const QRect inside = QRect(QPoint(0, 0), box.size()).adjusted(1, 1, -1, -1);
  const QRect ink = Ink(box, inside, w->fraGrabFolder->palette().color(QPalette::Window));
  ASSERT_FALSE(ink.isEmpty()) << "no folder drawn";
  EXPECT_GE(ink.left() - inside.left(), 2) << "the first character touches the box's border";
  EXPECT_GE(inside.right() - ink.right(), 2) << "the text runs into the box's right border";

  h.fake.folders.answers.push_back(QString());
  w->cmdBrowseGrabOutput->click();
  ASSERT_EQ(h.fake.folders.shown.size(), 1);
  EXPECT_EQ(h.fake.folders.shown[0].startFolder.toStdString(), folder.chopped(1).toStdString());

  // A folder chosen there shows the same way.
  h.fake.folders.answers.push_back(folder + QStringLiteral("Scales"));
  w->cmdBrowseGrabOutput->click();
  EXPECT_EQ(line->toolTip().toStdString(), (folder + QStringLiteral("Scales/")).toStdString());
  EXPECT_TRUE(line->text().endsWith(QStringLiteral("/Scales/"))) << line->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paths, FolderLine,
                         ::testing::Values(FolderCase{"short", 0}, FolderCase{"longer_than_the_box", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the transpose calculator's two buttons

TEST(TransposeButtons, AlikeAndClearOfTheWindowsEdge) {
  ShownWindow h(Edition::Tunevane);
  h.window->KeyCalcCommand();
  frmKeyCalc* calc = frmKeyCalc::Instance();
  ASSERT_NE(calc, nullptr);
  PictureButton* up = calc->cmdTransposeUp;
  PictureButton* down = calc->cmdTransposeDown;
  EXPECT_EQ(up->font(), down->font()) << "one font for the pair";
  const auto captionInk = [](PictureButton* b) {
    const QImage image = Painted(b);
    return Ink(image, QRect(QPoint(0, 0), image.size()).adjusted(2, 2, -2, -2), b->palette().color(QPalette::Button));
  };
  const QRect upInk = captionInk(up);
  const QRect downInk = captionInk(down);
  ASSERT_FALSE(upInk.isEmpty());
  ASSERT_FALSE(downInk.isEmpty());
  EXPECT_EQ(up->y() + upInk.top(), down->y() + downInk.top()) << "captions at one height";
  EXPECT_EQ(up->y() + upInk.bottom(), down->y() + downInk.bottom()) << "captions at one height";
  for (PictureButton* b : {up, down})
    EXPECT_GE(calc->height() - (b->geometry().bottom() + 1), 2)
        << b->objectName().toStdString() << " touches the window's bottom edge";
}

// --- where the main window first shows

// Centred on the screen; a window taller than the screen keeps its title bar
// on it, where the user can still take hold of it.
TEST(MainWindow, FirstShowsCentredWithItsTitleBarOnTheScreen) {
  for (const bool taller : {false, true}) {
    WindowHarness h;
    frmMain* w = h.window.get();
    const QRect available = w->screen()->availableGeometry();
    if (taller) w->resize(w->width(), available.height() + 200);
    ShowActive(w);
    const QRect frame = w->frameGeometry();
    EXPECT_GE(frame.top(), available.top()) << (taller ? "taller than the screen" : "");
    EXPECT_LE(std::abs(frame.center().x() - available.center().x()), 1);
    if (!taller) {
      EXPECT_LE(std::abs(frame.center().y() - available.center().y()), 1);
    }
  }
}

// --- Tunevane's menu bar

// The bar's bottom line runs the window's whole width, also when the user
// widens the window.
TEST(MenuBarLine, SpansTheWindow) {
  ShownWindow h(Edition::Tunevane);
  frmMain* w = h.window.get();
  QMenuBar* bar = w->SmartMenuXP1;
  for (const int wider : {0, 150}) {
    w->resize(w->width() + wider, w->height());
    QCoreApplication::processEvents();
    const QRect onWindow(bar->mapTo(w, QPoint(0, 0)), bar->size());
    EXPECT_EQ(onWindow.left(), 0);
    EXPECT_GE(onWindow.right(), w->width() - 1) << "widened by " << wider;
    const QImage window = Painted(w);
    const int y = onWindow.bottom();
    // Right of the last title the bar draws nothing but its line.
    const int pastTitles = onWindow.left() + bar->actionGeometry(bar->actions().last()).right() + 4;
    const QColor line = window.pixelColor(pastTitles, y);
    EXPECT_NE(line, window.pixelColor(pastTitles, y - 4)) << "no line under the bar";
    EXPECT_EQ(window.pixelColor(w->width() - 3, y), line) << "widened by " << wider;
  }
}

}  // namespace
