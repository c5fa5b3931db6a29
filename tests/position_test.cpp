// Running-time text, position reports, the loop jump, the drag pair and the
// loop-window steps.
#include <gtest/gtest.h>

#include "support/window_fixture.h"

namespace {

// Texts are hours:minutes:seconds:hundredths, with the hours unpadded and the rest in two digits:
// 3725.25 s is 1 h, 2 min, 5 s and 25 hundredths, so "1:02:05:25". A negative time shows as all
// zeros.
TEST(FormatPlayTime, RunningTimeTexts) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "0:00:00:00"},          {59.6, "0:00:59:60"},       {3725.25, "1:02:05:25"},
      {45296.5, "12:34:56:50"},   {36000, "10:00:00:00"},     {60.5, "0:01:00:50"},
      {0.125, "0:00:00:12"},      {0.135, "0:00:00:14"},       // hundredths round halves to even
      {59.996, "0:01:00:00"},     {3599.999, "1:00:00:00"},  // 0.995 and up carry into the seconds
      {-1, "0:00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(frmMain::FormatPlayTime(c.seconds), QLatin1String(c.text)) << c.seconds;
}

// A window with a video of this duration open, its calls to the player forgotten.
struct OpenWindow : WindowHarness {
  // The duration becomes the top of the position slider. take() empties the recorded player calls,
  // so a test sees only the calls its own steps cause.
  explicit OpenWindow(double duration = 100) {
    OpenVideo(QStringLiteral("/v/a.mp4"), duration);
    player->take();
  }
};

// The slider takes the reported seconds rounded half to even, so 59.5 and 60.5 both give 60 while
// 61.5 gives 62. The label keeps the hundredths.
TEST(PositionReport, LabelAndRoundedSlider) {
  struct Case {
    double seconds;
    int slider;
    const char* label;
  } cases[] = {{59.5, 60, "0:00:59:50"}, {60.5, 60, "0:01:00:50"}, {61.5, 62, "0:01:01:50"}, {0.4, 0, "0:00:00:40"}};
  OpenWindow h;
  for (const Case& c : cases) {
    h.player->report(c.seconds);
    EXPECT_EQ(h.window->sldPosition->value(), c.slider) << c.seconds;
    EXPECT_EQ(h.window->lblPreviewTime->text(), QLatin1String(c.label));
  }
  EXPECT_TRUE(h.player->take().isEmpty()) << "without loop play a report never seeks";
}

// With the end at 11, a report of 10.5 rounds to 10 and stays below the end, so there is no jump.
// 10.51 rounds to 11, reaches the end and seeks back to the begin at 4.
TEST(PositionReport, LoopJumpUsesTheRoundedPosition) {
  OpenWindow h;
  auto* w = h.window.get();
  w->sldBegin->setValue(4);
  w->sldEnd->setValue(11);
  w->looping = true;
  h.player->report(10.5);
  EXPECT_EQ(w->sldPosition->value(), 10);
  EXPECT_TRUE(h.player->take().isEmpty());
  h.player->report(10.51);
  EXPECT_EQ(w->sldPosition->value(), 11);
  EXPECT_EQ(h.player->take(), QStringList{QStringLiteral("SetPosition 4")});

  w->looping = false;
  h.player->report(12);
  EXPECT_TRUE(h.player->take().isEmpty()) << "loop play off: the end is passed";
}

// With the begin at 30 past the end at 20, each report from the begin on is already past the end.
// Both 30.2 (rounded 30) and 31 therefore jump back to 30.
TEST(PositionReport, BeginAfterEndKeepsRestartingAtTheBegin) {
  OpenWindow h;
  auto* w = h.window.get();
  w->sldBegin->setValue(30);
  w->sldEnd->setValue(20);
  w->looping = true;
  h.player->report(30.2);
  h.player->report(31);
  EXPECT_EQ(h.player->take(), (QStringList{QStringLiteral("SetPosition 30"), QStringLiteral("SetPosition 30")}));
}

// drop is the slider value at release; seeks says whether a SetPosition to it is expected between
// the Pause and the Play.
struct DropCase {
  const char* name;
  int drop;
  bool seeks;
};

class PositionDrag : public ::testing::TestWithParam<DropCase> {};

// After an open the window is 0..60: drops on its edges put the thumb back
// where playback stands; drops strictly inside seek. Playback runs after
// every drop, also when it was paused before.
TEST_P(PositionDrag, StrictWindowTestOnDrop) {
  const DropCase& c = GetParam();
  OpenWindow h(60);
  auto* w = h.window.get();
  w->PauseCommand();
  // Where playback stands. A drop that does not seek puts the thumb back at this value rounded
  // half to even, 8.
  h.player->position = 7.6;
  h.player->take();
  // Starting the drag records a Pause even though the window is already paused, and the release
  // always records Play.
  Q_EMIT w->sldPosition->DragStarted(0);
  w->sldPosition->setValue(c.drop);
  Q_EMIT w->sldPosition->DragEnded(0);
  QStringList expected{QStringLiteral("Pause")};
  if (c.seeks) expected << QStringLiteral("SetPosition %1").arg(c.drop);
  expected << QStringLiteral("Play");
  EXPECT_EQ(h.player->take(), expected);
  EXPECT_EQ(w->sldPosition->value(), c.seeks ? c.drop : 8);
  EXPECT_TRUE(w->paused) << "the drag leaves the pause toggle alone";
}

INSTANTIATE_TEST_SUITE_P(Drops, PositionDrag,
                         ::testing::Values(DropCase{"on_begin", 0, false}, DropCase{"on_end", 60, false},
                                           DropCase{"just_inside", 1, true}, DropCase{"middle", 30, true},
                                           DropCase{"last_inside", 59, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// begin and end are set before the step; newBegin and newEnd are the expected values after one
// step.
struct StepCase {
  const char* name;
  int begin, end;
  bool forward;
  int newBegin, newEnd;
};

class LoopWindowStep : public ::testing::TestWithParam<StepCase> {};

// A step moves both edges by one or neither. Back stops once either edge would go below 0, and
// forward stops once either would pass the duration of 60. Begin 5 and end 0 stepping back would
// take the end to -1, so nothing moves.
TEST_P(LoopWindowStep, MovesBothEdgesOrNothing) {
  const StepCase& c = GetParam();
  OpenWindow h(60);
  auto* w = h.window.get();
  w->sldBegin->setValue(c.begin);
  w->sldEnd->setValue(c.end);
  c.forward ? w->LoopWinForwardCommand() : w->LoopWinBackCommand();
  EXPECT_EQ(w->sldBegin->value(), c.newBegin);
  EXPECT_EQ(w->sldEnd->value(), c.newEnd);
  EXPECT_TRUE(h.player->take().isEmpty()) << "a window step never seeks";
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LoopWindowStep,
    ::testing::Values(StepCase{"back_at_zero", 0, 30, false, 0, 30}, StepCase{"back_from_one", 1, 30, false, 0, 29},
                      StepCase{"forward_at_max", 10, 60, true, 10, 60},
                      StepCase{"forward_below_max", 10, 59, true, 11, 60},
                      // begin after end: the trailing edge would pass its limit
                      StepCase{"back_crossed_end_at_min", 5, 0, false, 5, 0},
                      StepCase{"forward_crossed_begin_at_max", 60, 40, true, 60, 40}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
