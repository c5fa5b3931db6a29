// Start-up, shut-down and the window as designed, in both editions.
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "support/window_fixture.h"

namespace {

// One command line per case: the test builds the expected player log from openedPath and
// expectedMax and checks the three time sliders against expectedMax.
struct StartCase {
  const char* name;
  QString commandLine;
  // Null and empty differ: only_quotes opens an empty, non-null path, so it still expects
  // PreOpenFlag and a "MediaFile " line with nothing after it.
  QString openedPath;  // what MediaFile receives; null = no open at all
  double duration;     // what the player reports for it
  int expectedMax;     // -1: the sliders keep their design state
  bool relative = false;  // openedPath is taken against the start folder
};

class LoadStep : public ::testing::TestWithParam<StartCase> {};

TEST_P(LoadStep, OpensAndSetsUpAsDesigned) {
  const StartCase& c = GetParam();
  WindowHarness h;
  // The window is expected to resolve a relative path against the current folder; the leading
  // blank in " /c/a.mp4" makes that case relative too.
  const QString opened = c.relative ? QDir::current().absoluteFilePath(c.openedPath) : c.openedPath;
  // Registered before Load so the fake's setMediaFile reports this duration for the path the
  // window opens.
  if (!opened.isNull()) h.player->durations[opened] = c.duration;
  h.window->Load(c.commandLine);

  QStringList expected;
  if (!opened.isNull()) expected << QStringLiteral("PreOpenFlag 1") << QStringLiteral("MediaFile ") + opened;
  // Volume 0 and then Play follow only a usable duration; a path that opens with duration 0, as in
  // unopenable, logs just PreOpenFlag and MediaFile.
  if (c.expectedMax >= 0) expected << QStringLiteral("Volume 0") << QStringLiteral("Play");
  EXPECT_EQ(h.player->take(), expected);

  auto* w = h.window.get();
  // The expected maximum is the duration rounded half to even: 59.5 gives 60, 58.5 gives 58, 12.2
  // gives 12.
  if (c.expectedMax >= 0) {
    for (TimeSlider* s : {w->sldPosition, w->sldBegin, w->sldEnd}) {
      EXPECT_EQ(s->min(), 0);
      EXPECT_EQ(s->max(), c.expectedMax);
    }
    EXPECT_EQ(w->sldPosition->value(), 0);
    EXPECT_EQ(w->sldBegin->value(), 0);
    EXPECT_EQ(w->sldEnd->value(), c.expectedMax);
  } else {
    // Without a usable duration, every slider keeps its design maximum of 1000 and value of 500.
    for (TimeSlider* s : {w->sldPosition, w->sldBegin, w->sldEnd}) {
      EXPECT_EQ(s->max(), 1000);
      EXPECT_EQ(s->value(), 500);
    }
  }
  EXPECT_EQ(w->lblPreviewTime->text(), QStringLiteral("0:00:00:00"));
  EXPECT_TRUE(h.fake.messages.shown.isEmpty()) << "start-up never shows a message";
}

// two_paths_are_one expects every quote dropped and the rest opened as one path, and
// inner_blanks_kept expects a trailing blank kept in the name.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, LoadStep,
    ::testing::Values(
        StartCase{"empty", QString(), QString(), 0, -1},
        StartCase{"quoted_with_blanks", QStringLiteral("\"/clips/my etude.mp4\""), QStringLiteral("/clips/my etude.mp4"), 59.5, 60},
        StartCase{"half_rounds_down_to_even", QStringLiteral("/c/a.mp4"), QStringLiteral("/c/a.mp4"), 58.5, 58},
        StartCase{"unopenable", QStringLiteral("/c/missing.mp4"), QStringLiteral("/c/missing.mp4"), 0, -1},
        StartCase{"two_paths_are_one", QStringLiteral("\"/c/a.mp4\" \"/c/b.mp4\""), QStringLiteral("/c/a.mp4 /c/b.mp4"), 0, -1},
        StartCase{"only_quotes", QStringLiteral("\"\""), QStringLiteral(""), 0, -1},
        StartCase{"inner_blanks_kept", QStringLiteral("/c/a.mp4 "), QStringLiteral("/c/a.mp4 "), 12.2, 12},
        StartCase{"relative_taken_against_the_start_folder", QStringLiteral("etude.mp4"), QStringLiteral("etude.mp4"), 12.2, 12, true},
        StartCase{"relative_quoted_with_blanks", QStringLiteral("\"../my clips/a b.mp4\""), QStringLiteral("../my clips/a b.mp4"), 3, 3, true},
        StartCase{"leading_blank_is_part_of_a_relative_name", QStringLiteral(" /c/a.mp4"), QStringLiteral(" /c/a.mp4"), 0, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The first argument is dropped and the rest joined with single blanks, unquoted, so "/a b/c.mp4"
// and "x" become one line that Load then opens as a single path.
TEST(CommandLine, ArgumentsJoinAsOneLine) {
  EXPECT_EQ(frmMain::CommandLineFromArguments({QStringLiteral("Tunevane")}), QString());
  EXPECT_EQ(frmMain::CommandLineFromArguments(
                {QStringLiteral("Tunevane"), QStringLiteral("/a b/c.mp4"), QStringLiteral("x")}),
            QStringLiteral("/a b/c.mp4 x"));
}

// Closing the shown window is expected to log exactly one CloseMedia, hide other top-level windows
// and write no settings.
TEST(Unload, ReleasesMediaThenClosesEveryOtherWindow) {
  WindowHarness h;
  h.window->show();
  QWidget calculator;
  calculator.setWindowTitle(QStringLiteral("calc"));
  calculator.show();
  h.window->close();
  EXPECT_EQ(h.player->take(), QStringList{QStringLiteral("CloseMedia")});
  EXPECT_FALSE(calculator.isVisible());
  EXPECT_EQ(h.fake.settings.writes, 0) << "nothing is saved at shut-down";
  h.window->Unload();  // a second unload has no further effect
  EXPECT_TRUE(h.player->take().isEmpty());
}

class Editions : public ::testing::TestWithParam<Edition> {};

// Both editions share the title, the missing maximize button, the player and end-slider places and
// the captions; they differ in menu kind, the open button's x, the tempo button's y and the open
// tooltip.
TEST_P(Editions, WindowAsDesigned) {
  WindowHarness h(GetParam());
  frmMain* w = h.window.get();
  const bool classic = GetParam() == Edition::Classic;
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Tunevane"));
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(w->SmartMenuXP1 != nullptr, !classic);
  EXPECT_EQ(w->menuWidget() != nullptr, classic);

  // Places at the design DPI of the test screen.
  EXPECT_EQ(w->MoviePlayer->geometry(), QRect(w->Tw(255), w->Tw(975), w->Tw(6225), w->Tw(4635)));
  EXPECT_EQ(w->button(QStringLiteral("tlbCmdOpen"))->x(), w->Tw(classic ? 270 : 240));
  EXPECT_EQ(w->button(QStringLiteral("cmdTempo10Up"))->y(), w->Tw(classic ? 6210 : 6150));
  EXPECT_EQ(w->sldEnd->geometry(), QRect(w->Tw(150), w->Tw(7110), w->Tw(6450), w->Tw(300)));

  EXPECT_EQ(w->button(QStringLiteral("tlbCmdOpen"))->toolTip(),
            classic ? QStringLiteral("Open audio file (Alt+O)") : QStringLiteral("Open video file (Alt+O)"));
  EXPECT_EQ(w->sldSpeed->toolTip(), QStringLiteral("Use buttons to change tempo-pitch"));
  EXPECT_FALSE(w->sldSpeed->isEnabled());
  EXPECT_EQ(w->Label2->toolTip(), QStringLiteral("Click to calculate desired key"));
  struct Caption {
    QLabel* label;
    const char* text;
  };
  for (const Caption& c : {Caption{w->lblTempo, "100%"}, Caption{w->lblPitchSemi, "0"},
                           Caption{w->lblPitchGrade, "0"}, Caption{w->lblRate, "100%"},
                           Caption{w->lblPreviewTime, "0:00:00:00"}})
    EXPECT_EQ(c.label->text(), QLatin1String(c.text));

  // Visibility is checked only after show, since a widget in a window that was never shown is
  // never visible.
  w->show();
  EXPECT_FALSE(w->lstMark->isVisible());
  EXPECT_FALSE(w->lblMark->isVisible());
  EXPECT_FALSE(w->button(QStringLiteral("cmdDeleteMark"))->isVisible());
  EXPECT_TRUE(w->button(QStringLiteral("cmdAddMark"))->isVisible());
  // Each listed button must have a picture loaded; the name is printed when one is missing.
  for (const char* name : {"tlbCmdPlay", "cmdStop", "cmdRate10Down", "cmdResetAll", "cmdGainUp"})
    EXPECT_FALSE(w->button(QLatin1String(name))->picture().isNull()) << name;
}

INSTANTIATE_TEST_SUITE_P(Both, Editions, ::testing::Values(Edition::Tunevane, Edition::Classic));

}  // namespace
