// The hotkeys reach their commands through real key presses on the window.
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/hotkey.h"
#include "support/window_fixture.h"

namespace {

struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers mods;
  ValueSlider* frmMain::*slider;
  int start, after;
};

class HotkeyPress : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HotkeyPress, RunsItsCommand) {
  const KeyCase& c = GetParam();
  WindowHarness h;
  frmMain* w = h.window.get();
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  (w->*c.slider)->setValue(c.start);
  QTest::keyClick(w->windowHandle(), c.key, c.mods);
  EXPECT_EQ((w->*c.slider)->value(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HotkeyPress,
    ::testing::Values(KeyCase{"up_semitone", Qt::Key_Up, {}, &frmMain::sldPitchSemi, 0, 1},
                      KeyCase{"up_at_12", Qt::Key_Up, {}, &frmMain::sldPitchSemi, 12, 12},
                      KeyCase{"shift_down_octave", Qt::Key_Down, Qt::ShiftModifier, &frmMain::sldPitchSemi, 0, -12},
                      KeyCase{"ctrl_up_grad", Qt::Key_Up, Qt::ControlModifier, &frmMain::sldPitchGrad, 0, 1},
                      KeyCase{"ctrl_down_at_min", Qt::Key_Down, Qt::ControlModifier, &frmMain::sldPitchGrad, -600, -600},
                      KeyCase{"right_tempo", Qt::Key_Right, {}, &frmMain::sldTempo, 0, 10},
                      KeyCase{"ctrl_left_tempo", Qt::Key_Left, Qt::ControlModifier, &frmMain::sldTempo, 0, -1},
                      KeyCase{"alt_home_tempo_reset", Qt::Key_Home, Qt::AltModifier, &frmMain::sldTempo, 30, 0},
                      KeyCase{"pgup_rate", Qt::Key_PageUp, {}, &frmMain::sldSpeed, 100, 110},
                      KeyCase{"ctrl_pgdown_rate", Qt::Key_PageDown, Qt::ControlModifier, &frmMain::sldSpeed, 100, 99},
                      KeyCase{"ctrl_home_rate_reset", Qt::Key_Home, Qt::ControlModifier, &frmMain::sldSpeed, 150, 100},
                      KeyCase{"home_resets_all", Qt::Key_Home, {}, &frmMain::sldSpeed, 150, 100},
                      KeyCase{"end_pitch_reset", Qt::Key_End, {}, &frmMain::sldPitchSemi, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Hotkeys, TransportAndMarkKeys) {
  WindowHarness h;
  frmMain* w = h.window.get();
  h.player->duration = 100;
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  QTest::keyClick(w->windowHandle(), Qt::Key_L, Qt::AltModifier);
  EXPECT_TRUE(w->looping);
  QTest::keyClick(w->windowHandle(), Qt::Key_F5);
  EXPECT_EQ(w->lstMark->count(), 1);
  QTest::keyClick(w->windowHandle(), Qt::Key_Return, Qt::AltModifier);
  EXPECT_TRUE(h.player->take().contains(QStringLiteral("SetFullScreen 1")));
  // Keys that tooltips name but no hotkey owns.
  QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
  QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(h.player->take().isEmpty());
}

}  // namespace

namespace {

// Hotkeys work from every window of the program, but a text field in focus
// keeps the keys that edit its text.
TEST(Hotkeys, TextFieldsKeepTheirEditingKeys) {
  WindowHarness h;
  frmMain* w = h.window.get();
  w->show();
  QLineEdit field;
  field.show();
  field.activateWindow();
  field.setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
  QTest::keyClick(field.windowHandle(), Qt::Key_Up);
  QTest::keyClick(field.windowHandle(), Qt::Key_Left);
  EXPECT_EQ(w->sldPitchSemi->value(), 0);
  EXPECT_EQ(w->sldTempo->value(), 0);
  QTest::keyClick(field.windowHandle(), Qt::Key_PageUp);
  EXPECT_EQ(w->sldSpeed->value(), 110) << "keys a text field does not edit still reach the hotkeys";
  QTest::keyClick(field.windowHandle(), Qt::Key_L, Qt::AltModifier);
  EXPECT_TRUE(w->looping);
}

}  // namespace
