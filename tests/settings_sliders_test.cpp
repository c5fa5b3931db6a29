// Tempo, pitch and rate: the handlers, the step commands' range tests and the
// two pitch sliders zeroing each other.
#include <gtest/gtest.h>

#include "support/window_fixture.h"

namespace {

using Cmd = void (frmMain::*)();

// With 3 semitones set, the first gradual step only zeroes both pitch sliders and sends SetPitch 0
// three times. The second step moves the gradual slider to 1, which shows 0.02 but still sends the
// whole semitone 0.
TEST(PitchSliders, GradualStepWhileSemitonesAreSet) {
  WindowHarness h;
  auto* w = h.window.get();
  w->sldPitchSemi->setValue(3);
  h.player->take();
  w->Pitch1UpGradCommand();
  EXPECT_EQ(w->sldPitchSemi->value(), 0);
  EXPECT_EQ(w->sldPitchGrad->value(), 0);
  EXPECT_EQ(h.player->take(), Q({"SetPitch 0", "SetPitch 0", "SetPitch 0"}));
  EXPECT_EQ(w->lblPitchSemi->text(), QStringLiteral("0"));
  EXPECT_EQ(w->lblPitchGrade->text(), QStringLiteral("0.00"));
  w->Pitch1UpGradCommand();
  EXPECT_EQ(w->lblPitchGrade->text(), QStringLiteral("0.02"));
  EXPECT_EQ(h.player->take(), Q({"SetPitch 0"}));
}

// The first semitone step with the gradual slider at 10 clears both sliders. Only the second step
// reaches 1 semitone.
TEST(PitchSliders, SemitoneStepWhileGradualIsSet) {
  WindowHarness h;
  auto* w = h.window.get();
  w->sldPitchGrad->setValue(10);
  h.player->take();
  w->Pitch1UpSemiCommand();
  EXPECT_EQ(w->sldPitchSemi->value(), 0);
  EXPECT_EQ(w->sldPitchGrad->value(), 0);
  EXPECT_EQ(h.player->take().last(), QStringLiteral("SetPitch 0"));
  w->Pitch1UpSemiCommand();
  EXPECT_EQ(w->lblPitchSemi->text(), QStringLiteral("1"));
  EXPECT_EQ(h.player->take(), Q({"SetPitch 1"}));
}

TEST(PitchSliders, GradualValueToWholeSemitones) {
  struct Case {
    int value;
    int sent;
    const char* label;
  } cases[] = {{1, 0, "0.02"},   {25, 0, "0.50"},   {26, 1, "0.52"},   {74, 1, "1.48"},    {75, 2, "1.50"},
               {125, 2, "2.50"}, {126, 3, "2.52"},  {175, 4, "3.50"},  {-25, 0, "-0.50"},  {-26, -1, "-0.52"},
               {-75, -2, "-1.50"}, {600, 12, "12.00"}, {-600, -12, "-12.00"}, {50, 1, "1.00"}};
  WindowHarness h;
  auto* w = h.window.get();
  for (const Case& c : cases) {
    w->sldPitchGrad->setValue(c.value);
    EXPECT_EQ(h.player->take(), QStringList{QStringLiteral("SetPitch %1").arg(c.sent)}) << c.value;
    EXPECT_EQ(w->lblPitchGrade->text(), QLatin1String(c.label));
  }
}

// The command and slider are member pointers, so one test body runs every step or reset command
// against the slider it changes.
struct StepCase {
  const char* name;
  Cmd command;
  ValueSlider* frmMain::*slider;
  int start;
  int expected;  // == start: nothing moves and nothing is sent
};

class StepCommands : public ::testing::TestWithParam<StepCase> {};

// A step that would leave the range does nothing instead of stopping at the limit. Tempo 75 plus
// 10 would be 85, past 80, so it stays 75, while 79 plus 1 lands exactly on 80. The ranges seen
// here are tempo -80..80, semitones -12..12, gradual -600..600 and rate 10..190.
TEST_P(StepCommands, TestTheRangeAndNeverClamp) {
  const StepCase& c = GetParam();
  WindowHarness h;
  frmMain* w = h.window.get();
  ValueSlider* s = w->*c.slider;
  s->setValue(c.start);
  h.player->take();
  (w->*c.command)();
  EXPECT_EQ(s->value(), c.expected);
  // The player receives something exactly when the slider moved, so a reset at its own reset value
  // sends nothing.
  EXPECT_EQ(h.player->take().isEmpty(), c.expected == c.start);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, StepCommands,
    ::testing::Values(
        StepCase{"tempo10up_at_75", &frmMain::Tempo10UpCommand, &frmMain::sldTempo, 75, 75},
        StepCase{"tempo1up_at_79", &frmMain::Tempo1UpCommand, &frmMain::sldTempo, 79, 80},
        StepCase{"tempo1up_at_80", &frmMain::Tempo1UpCommand, &frmMain::sldTempo, 80, 80},
        StepCase{"tempo10down_at_minus75", &frmMain::Tempo10DownCommand, &frmMain::sldTempo, -75, -75},
        StepCase{"tempo10down_at_minus70", &frmMain::Tempo10DownCommand, &frmMain::sldTempo, -70, -80},
        StepCase{"tempo1down_at_minus80", &frmMain::Tempo1DownCommand, &frmMain::sldTempo, -80, -80},
        StepCase{"octave_up_at_0", &frmMain::Pitch12UpSemiCommand, &frmMain::sldPitchSemi, 0, 12},
        StepCase{"octave_up_at_1", &frmMain::Pitch12UpSemiCommand, &frmMain::sldPitchSemi, 1, 1},
        StepCase{"octave_down_at_0", &frmMain::Pitch12DownSemiCommand, &frmMain::sldPitchSemi, 0, -12},
        StepCase{"octave_down_at_minus1", &frmMain::Pitch12DownSemiCommand, &frmMain::sldPitchSemi, -1, -1},
        StepCase{"semi_up_at_12", &frmMain::Pitch1UpSemiCommand, &frmMain::sldPitchSemi, 12, 12},
        StepCase{"semi_down_at_minus12", &frmMain::Pitch1DownSemiCommand, &frmMain::sldPitchSemi, -12, -12},
        StepCase{"grad_semitone_up_at_575", &frmMain::Pitch10UpGradCommand, &frmMain::sldPitchGrad, 575, 575},
        StepCase{"grad_semitone_up_at_550", &frmMain::Pitch10UpGradCommand, &frmMain::sldPitchGrad, 550, 600},
        StepCase{"grad_up_at_600", &frmMain::Pitch1UpGradCommand, &frmMain::sldPitchGrad, 600, 600},
        StepCase{"grad_down_at_minus600", &frmMain::Pitch1DownGradCommand, &frmMain::sldPitchGrad, -600, -600},
        StepCase{"grad_semitone_down_at_minus560", &frmMain::Pitch10DownGradCommand, &frmMain::sldPitchGrad, -560, -560},
        StepCase{"rate10up_at_185", &frmMain::Rate10UpCommand, &frmMain::sldSpeed, 185, 185},
        StepCase{"rate10up_at_180", &frmMain::Rate10UpCommand, &frmMain::sldSpeed, 180, 190},
        StepCase{"rate1up_at_190", &frmMain::Rate1UpCommand, &frmMain::sldSpeed, 190, 190},
        StepCase{"rate1down_at_10", &frmMain::Rate1DownCommand, &frmMain::sldSpeed, 10, 10},
        StepCase{"rate10down_at_19", &frmMain::Rate10DownCommand, &frmMain::sldSpeed, 19, 19},
        StepCase{"tempo_reset", &frmMain::TempoResetCommand, &frmMain::sldTempo, -33, 0},
        StepCase{"tempo_reset_at_0", &frmMain::TempoResetCommand, &frmMain::sldTempo, 0, 0},
        StepCase{"rate_reset", &frmMain::RateResetCommand, &frmMain::sldSpeed, 42, 100},
        StepCase{"semi_reset", &frmMain::PitchResetSemiCommand, &frmMain::sldPitchSemi, -5, 0},
        StepCase{"grad_reset", &frmMain::PitchResetGradCommand, &frmMain::sldPitchGrad, 40, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Tempo shows 100 plus the slider value as a percentage and is sent as the raw value. Rate shows
// the value as a percentage and is sent divided by 100, so 110 becomes 1.1. Semitones show and
// send the plain value.
TEST(Handlers, LabelsAndWhatThePlayerReceives) {
  WindowHarness h;
  auto* w = h.window.get();
  struct Case {
    ValueSlider* slider;
    int value;
    QLabel* label;
    const char* text;
    const char* sent;
  } cases[] = {
      {w->sldTempo, -80, w->lblTempo, "20%", "SetTempo -80"},   {w->sldTempo, 80, w->lblTempo, "180%", "SetTempo 80"},
      {w->sldTempo, 0, w->lblTempo, "100%", "SetTempo 0"},      {w->sldSpeed, 110, w->lblRate, "110%", "Rate 1.1"},
      {w->sldSpeed, 10, w->lblRate, "10%", "Rate 0.1"},         {w->sldSpeed, 190, w->lblRate, "190%", "Rate 1.9"},
      {w->sldPitchSemi, -7, w->lblPitchSemi, "-7", "SetPitch -7"},
  };
  for (const Case& c : cases) {
    c.slider->setValue(c.value);
    EXPECT_EQ(c.label->text(), QLatin1String(c.text));
    EXPECT_EQ(h.player->take(), QStringList{QLatin1String(c.sent)});
  }
}

// The first reset finds every slider at its reset value and sends nothing. After the changes the
// button sends one call per changed setting, in the order tempo, pitch, rate.
TEST(ResetAll, SendsOnlyWhatChanges) {
  WindowHarness h;
  auto* w = h.window.get();
  w->ResetAllCommand();
  EXPECT_TRUE(h.player->take().isEmpty()) << "everything at its reset value: nothing is sent";
  w->sldTempo->setValue(-20);
  w->sldPitchGrad->setValue(40);
  w->sldSpeed->setValue(120);
  h.player->take();
  w->button(QStringLiteral("cmdResetAll"))->click();
  EXPECT_EQ(h.player->take(), Q({"SetTempo 0", "SetPitch 0", "Rate 1"}));
  EXPECT_EQ(w->lblPitchGrade->text(), QStringLiteral("0.00"));
}

// Each pitch reset zeroes whichever pitch slider is set and its label. The tempo reset at tempo 0
// sends nothing, just as a slider that does not move sends nothing.
TEST(ResetHotkeys, WriteTheSlidersThemselves) {
  WindowHarness h;
  auto* w = h.window.get();
  w->sldPitchSemi->setValue(5);
  h.player->take();
  w->htkPitchReset_HotkeyPressed();
  EXPECT_EQ(h.player->take(), Q({"SetPitch 0"}));
  EXPECT_EQ(w->lblPitchSemi->text(), QStringLiteral("0"));
  w->sldPitchGrad->setValue(40);
  h.player->take();
  w->htkPitchReset_HotkeyPressed();
  EXPECT_EQ(h.player->take(), Q({"SetPitch 0"}));
  EXPECT_EQ(w->lblPitchGrade->text(), QStringLiteral("0.00"));
  w->htkTempoReset_HotkeyPressed();
  EXPECT_TRUE(h.player->take().isEmpty());
}

// Tooltips show the step in display units. Ten tempo units read "+1", fifty gradual units read
// "+1" (one semitone) and ten rate units read "-10". A fresh harness per case makes each click
// start from tempo 0, pitch 0 and rate 100.
TEST(StepButtons, TooltipsAndWiring) {
  struct Case {
    const char* button;
    const char* tip;
    ValueSlider* frmMain::*slider;
    int after;  // from the start values
  } cases[] = {
      {"cmdTempo10Up", "+1", &frmMain::sldTempo, 10},          {"cmdTempo1Up", "+0.1", &frmMain::sldTempo, 1},
      {"cmdTempo1Down", "-0.1", &frmMain::sldTempo, -1},       {"cmdTempo10Down", "-1", &frmMain::sldTempo, -10},
      {"cmdPitch10UpGrad", "+1", &frmMain::sldPitchGrad, 50},  {"cmdPitch1DownGrad", "-0.1", &frmMain::sldPitchGrad, -1},
      {"cmdRate10Down", "-10", &frmMain::sldSpeed, 90},        {"cmdRate1Up", "+1", &frmMain::sldSpeed, 101},
      {"cmdPitch12DownSemi", "-12", &frmMain::sldPitchSemi, -12},
  };
  for (const Case& c : cases) {
    WindowHarness h;
    PictureButton* b = h.window->button(QLatin1String(c.button));
    ASSERT_NE(b, nullptr) << c.button;
    EXPECT_EQ(b->toolTip(), QLatin1String(c.tip)) << c.button;
    b->click();
    EXPECT_EQ((h.window.get()->*c.slider)->value(), c.after) << c.button;
  }
}

}  // namespace
