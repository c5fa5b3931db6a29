// Open and transport commands against a recording player.
#include <gtest/gtest.h>

#include "support/window_fixture.h"

namespace {

// Opening through the scripted dialog sends four player calls in order; the 59.5-second duration
// shows as 60 on both the position slider's maximum and the end slider, and the loop flag set
// beforehand survives the open.
TEST(OpenCommand, SetsUpTheTimeSlidersAndPlays) {
  WindowHarness h;
  h.window->looping = true;
  h.OpenVideo(QStringLiteral("/v/etude.mp4"), 59.5);
  EXPECT_EQ(h.player->take(), Q({"PreOpenFlag 1", "MediaFile /v/etude.mp4", "Volume 0", "Play"}));
  EXPECT_EQ(h.fake.dialogs.shown.size(), 1);
  EXPECT_EQ(h.fake.dialogs.shown[0].mode, DialogMode::Open);
  EXPECT_TRUE(h.fake.dialogs.shown[0].filter.startsWith(
      QStringLiteral("All Supported Files (*.mpg *.mpeg *.wmv *.avi *.mov *.mp4 *.3gp *.flv *.vob);;DVD video files (*.vob)")));
  EXPECT_EQ(h.window->sldPosition->max(), 60);
  EXPECT_EQ(h.window->sldEnd->value(), 60);
  EXPECT_EQ(h.window->sldBegin->value(), 0);
  EXPECT_TRUE(h.window->looping) << "open keeps loop play";
}

// With no scripted answer the dialog returns nothing, so no player call goes out and the position
// slider keeps its initial range of 1000 with the thumb at 500.
TEST(OpenCommand, CancelAtFirstUseSendsNothing) {
  WindowHarness h;
  h.window->OpenCommand();  // no scripted answer: cancelled
  EXPECT_EQ(h.player->take(), QStringList());
  EXPECT_EQ(h.window->sldPosition->max(), 1000);
  EXPECT_EQ(h.window->sldPosition->value(), 500);
}

// A cancel leaves everything as it was, whatever name the shared dialog
// still holds. Choosing the same file again opens it again; Tunevane clears
// the marks on every open that gives a duration, TunevaneClassic keeps them.
class OpenAgain : public ::testing::TestWithParam<Edition> {};

TEST_P(OpenAgain, CancelKeepsEverythingAndChoosingTheSameFileReopensIt) {
  WindowHarness h(GetParam());
  auto* w = h.window.get();
  h.OpenVideo(QStringLiteral("/v/a.avi"), 30.2);
  w->AddMarkCommand();
  w->sldBegin->setValue(10);
  w->sldEnd->setValue(20);
  // This take() drops the setup's recorded calls, so each later take() sees only what the next
  // command sent.
  h.player->take();

  // The name chosen last, or an excerpt file chosen since in the shared dialog.
  for (const char* held : {"/v/a.avi", "/v/a.tvx"}) {
    // Stands in for the name the shared open dialog still holds; the cancel must ignore it either
    // way.
    w->dlgVideo.FileName = QLatin1String(held);
    // An empty answer makes the scripted dialog report a cancel.
    h.fake.dialogs.answers.push_back(std::nullopt);
    w->OpenCommand();
    EXPECT_EQ(h.player->take(), QStringList());
    EXPECT_EQ(w->sldBegin->value(), 10);
    EXPECT_EQ(w->sldEnd->value(), 20);
    EXPECT_EQ(w->lstMark->count(), 1);
  }

  // Reopening the same file must not be skipped as a no-op: 30.2 seconds gives an end slider of 30
  // and begin returns to 0.
  h.fake.dialogs.answers.push_back(QStringLiteral("/v/a.avi"));
  w->OpenCommand();
  EXPECT_EQ(h.player->take(), Q({"PreOpenFlag 1", "MediaFile /v/a.avi", "Volume 0", "Play"}));
  EXPECT_EQ(w->sldBegin->value(), 0);
  EXPECT_EQ(w->sldEnd->value(), 30);
  EXPECT_EQ(w->lstMark->count(), GetParam() == Edition::Tunevane ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Both, OpenAgain, ::testing::Values(Edition::Tunevane, Edition::Classic));

TEST(OpenCommand, UnopenableFileTouchesNoSlidersOrMarks) {
  WindowHarness h;
  auto* w = h.window.get();
  h.OpenVideo(QStringLiteral("/v/a.avi"), 30);
  w->AddMarkCommand();
  w->sldEnd->setValue(25);
  h.OpenVideo(QStringLiteral("/v/broken.avi"), 0);
  EXPECT_EQ(w->lstMark->count(), 1);
  EXPECT_EQ(w->sldEnd->value(), 25);
  // No take() ran since the first open, so mid(4) skips its four calls; the broken file still gets
  // the same four, but its zero duration leaves the end slider and mark alone.
  EXPECT_EQ(h.player->take().mid(4), Q({"PreOpenFlag 1", "MediaFile /v/broken.avi", "Volume 0", "Play"}));
}

// Play loop and play both record Play; only the flags tell them apart, and play clears both
// looping and paused.
TEST(Transport, PlayPlayLoopAndThePauseToggle) {
  WindowHarness h;
  auto* w = h.window.get();
  w->PlayLoopCommand();
  EXPECT_TRUE(w->looping);
  w->PauseCommand();
  EXPECT_TRUE(w->paused);
  w->PlayCommand();
  EXPECT_FALSE(w->looping);
  EXPECT_FALSE(w->paused);
  EXPECT_EQ(h.player->take(), Q({"Play", "Pause", "Play"}));
}

// The player's position of 40.25 is ignored: stop seeks to the loop begin of 12, and the next
// pause press lifts the pause by sending Play.
TEST(Transport, PauseStopPausePlaysFromTheLoopBegin) {
  WindowHarness h;
  auto* w = h.window.get();
  h.OpenVideo(QStringLiteral("/v/a.avi"), 100);
  w->sldBegin->setValue(12);
  w->PlayLoopCommand();
  h.player->position = 40.25;
  h.player->take();

  w->PauseCommand();
  w->StopCommand();
  EXPECT_FALSE(w->looping) << "stop ends loop play";
  EXPECT_TRUE(w->paused) << "stop keeps the pause toggle";
  EXPECT_EQ(w->sldPosition->value(), 12);
  EXPECT_EQ(w->lblPreviewTime->text(), QStringLiteral("0:00:12:00"));
  w->PauseCommand();
  EXPECT_FALSE(w->paused);
  EXPECT_EQ(h.player->take(), Q({"Pause", "Stop", "SetPosition 12", "Play"}));
}

// One five-second seek: start position, media length, direction, and the single player call it
// should record.
struct SeekCase {
  const char* name;
  double position, duration;
  bool back;
  const char* expected;  // nullptr: nothing happens
};

class FiveSeconds : public ::testing::TestWithParam<SeekCase> {};

TEST_P(FiveSeconds, MovesOnlyWithinTheMedia) {
  const SeekCase& c = GetParam();
  WindowHarness h;
  h.player->position = c.position;
  h.player->duration = c.duration;
  c.back ? h.window->RewindCommand() : h.window->FForwardCommand();
  EXPECT_EQ(h.player->take(), c.expected ? Q({c.expected}) : QStringList());
}

// Back moves only from above 5 seconds (5.0 stays, 5.01 goes to 0.01); forward moves only when
// five seconds still fit before the end (55 of 60 stays, 54.9 goes to 59.9), and never with a zero
// duration.
INSTANTIATE_TEST_SUITE_P(
    Limits, FiveSeconds,
    ::testing::Values(SeekCase{"back_at_5", 5.0, 60, true, nullptr}, SeekCase{"back_at_5_01", 5.01, 60, true, "SetPosition 0.01"},
                      SeekCase{"back_at_30", 30, 60, true, "SetPosition 25"},
                      SeekCase{"forward_in_last_5", 55, 60, false, nullptr},
                      SeekCase{"forward_at_54_9", 54.9, 60, false, "SetPosition 59.9"},
                      SeekCase{"forward_without_media", 0, 0, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Volume 0 is the top; twenty steps of 500 down reach the floor of -10000, where a further press
// sends nothing, and one press up gives -9500.
TEST(Volume, StepsOf500WithinTheRange) {
  WindowHarness h;
  auto* w = h.window.get();
  h.player->volume = 0;
  w->cmdGainUp_Click();
  EXPECT_TRUE(h.player->take().isEmpty()) << "up at full volume does nothing";
  for (int i = 0; i < 20; ++i) w->cmdGainDown_Click();
  EXPECT_EQ(h.player->volume, -10000);
  h.player->take();
  w->cmdGainDown_Click();
  EXPECT_TRUE(h.player->take().isEmpty()) << "the 21st press does nothing";
  w->cmdGainUp_Click();
  EXPECT_EQ(h.player->volume, -9500);
}

// The two commands switch full screen on and off; each VideoActivated signal records another
// SetFullScreen 1.
TEST(FullScreen, CommandsAndDoubleClick) {
  WindowHarness h;
  h.window->FullScreenCommand();
  h.window->WindowedCommand();
  Q_EMIT h.player->VideoActivated();
  Q_EMIT h.player->VideoActivated();
  EXPECT_EQ(h.player->take(), Q({"SetFullScreen 1", "SetFullScreen 0", "SetFullScreen 1", "SetFullScreen 1"}));
}

TEST(Buttons, ToolbarAndLargeButtonsRunTheSameCommand) {
  WindowHarness h;
  auto* w = h.window.get();
  for (const char* name : {"tlbCmdPlayLoop", "cmdPlayLoop"}) {
    w->looping = false;
    // looping is cleared before each click, so each button must set it on its own.
    w->button(QLatin1String(name))->click();
    EXPECT_TRUE(w->looping) << name;
  }
  w->button(QStringLiteral("cmdStop"))->click();
  EXPECT_FALSE(w->looping);
}

}  // namespace
