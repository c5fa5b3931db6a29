// The hotkeys reach their commands through real key presses on the window.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "calculators/frm_key_calc.h"
#include "controls/hotkey.h"
#include "snapshots/frm_options.h"
#include "support/window_fixture.h"

namespace {

// slider is a pointer to a frmMain member, so one table can aim at any slider; start is set before
// the press and after is the value expected once it is done.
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
  // The window must be shown and active for the key to reach it; ASSERT_NO_FATAL_FAILURE stops the
  // test if ShowActive failed.
  ASSERT_NO_FATAL_FAILURE(ShowActive(w));
  (w->*c.slider)->setValue(c.start);
  // Sent to the window handle, as the platform sends keys, rather than straight to a widget.
  QTest::keyClick(w->windowHandle(), c.key, c.mods);
  EXPECT_EQ((w->*c.slider)->value(), c.after);
}

// Steps traced from the table: Right adds 10 to tempo and Ctrl+Left takes 1; PageUp adds 10 to the
// rate, 100 to 110, and Ctrl+PageDown takes 1; Up at 12 stays 12 and Ctrl+Down at -600 stays -600,
// the ends of their sliders. Each keypad case expects the same as its plain key.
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
                      KeyCase{"end_pitch_reset", Qt::Key_End, {}, &frmMain::sldPitchSemi, 5, 0},
                      // The keypad's keys are the main ones.
                      KeyCase{"keypad_up_semitone", Qt::Key_Up, Qt::KeypadModifier, &frmMain::sldPitchSemi, 0, 1},
                      KeyCase{"keypad_shift_down_octave", Qt::Key_Down, Qt::ShiftModifier | Qt::KeypadModifier,
                              &frmMain::sldPitchSemi, 0, -12},
                      KeyCase{"keypad_ctrl_pgup_rate", Qt::Key_PageUp, Qt::ControlModifier | Qt::KeypadModifier,
                              &frmMain::sldSpeed, 100, 101}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Hotkeys, TransportAndMarkKeys) {
  WindowHarness h;
  frmMain* w = h.window.get();
  // A reported duration is set so that F5 can add a mark.
  h.player->duration = 100;
  ASSERT_NO_FATAL_FAILURE(ShowActive(w));
  QTest::keyClick(w->windowHandle(), Qt::Key_L, Qt::AltModifier);
  EXPECT_TRUE(w->looping);
  QTest::keyClick(w->windowHandle(), Qt::Key_F5);
  EXPECT_EQ(w->lstMark->count(), 1);
  QTest::keyClick(w->windowHandle(), Qt::Key_Return, Qt::AltModifier);
  EXPECT_TRUE(h.player->take().contains(QStringLiteral("SetFullScreen 1")));
  // Leaves full screen, and the take() after it empties the recorded commands, so the keypad Enter
  // check sees only what that press sent.
  w->WindowedCommand();
  h.player->take();
  // The keypad's Enter is the same key.
  QTest::keyClick(w->windowHandle(), Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
  EXPECT_TRUE(h.player->take().contains(QStringLiteral("SetFullScreen 1")));
  // Keys that tooltips name but no hotkey owns.
  QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
  QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::ControlModifier);
  // Neither key may send any command to the player.
  EXPECT_TRUE(h.player->take().isEmpty());
}

}  // namespace

namespace {

// Hotkeys work from every window of the program, but a text field in focus
// keeps the keys that edit its text.
TEST(Hotkeys, TextFieldsKeepTheirEditingKeys) {
  // The text field is a window of its own; Up and Left edit its text, so tempo and pitch stay 0,
  // while PageUp, which it does not use, still adds the rate's 10 steps.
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

namespace {

// --- which keys a focused control keeps -------------------------------------

// A shown main window, and one more window whose control the user clicked
// into, so that control has the keyboard.
struct FocusedControl : WindowHarness {
  // Tempo, pitch and rate are moved away from where the resets put them, so that a Home or End
  // hotkey visibly changes MainState.
  FocusedControl() {
    player->duration = 100;
    window->show();
    // Away from rest, so that every reset shows.
    window->sldTempo->setValue(30);
    window->sldPitchSemi->setValue(-2);
    window->sldSpeed->setValue(120);
  }
  // Closes the calculator, options and bare windows, so none stays open into the next case.
  ~FocusedControl() { CloseOtherWindows(window.get()); }
  // The state any hotkey in the cases below would change.
  QString MainState() const {
    const frmMain* w = window.get();
    return QStringLiteral("%1 %2 %3 %4 loop %5..%6 looping %7 marks %8")
        .arg(w->sldTempo->value())
        .arg(w->sldPitchSemi->value())
        .arg(w->sldPitchGrad->value())
        .arg(w->sldSpeed->value())
        .arg(w->sldBegin->value())
        .arg(w->sldEnd->value())
        .arg(w->looping)
        .arg(w->lstMark->count());
  }
  // Held by the fixture so the control outlives the focus function and goes with the fixture.
  std::unique_ptr<QWidget> bare;  // a control of a kind the program has no window for
};

// Clicks into a control the way the user does, through its window.
QWidget* ClickInto(QWidget* control, QPoint at) {
  // Activates the control's window and waits for it before clicking, then checks that the click
  // gave the control focus; returns that window so the key is sent to it.
  QWidget* window = control->window();
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, at));
  EXPECT_EQ(QApplication::focusWidget(), control);
  return window;
}

QWidget* KeyBox(FocusedControl& f) {
  f.window->KeyCalcCommand();
  QComboBox* box = frmKeyCalc::Instance()->cboInitKey;
  // A quarter of the width lands on the edit text; a click on the arrow would open the list
  // instead.
  return ClickInto(box, QPoint(box->width() / 4, box->height() / 2));  // the text, not the arrow
}

QWidget* KeyList(FocusedControl& f) {
  QWidget* calc = KeyBox(f);
  // F4 opens the combo box's list; the wait lasts until it shows as the active popup.
  QTest::keyClick(calc->windowHandle(), Qt::Key_F4);
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  return calc;
}

QWidget* FormatOption(FocusedControl& f) {
  f.window->SnapshotFolderCommand();
  // Clicks the third format option, index 2, so that arrows in either direction have a neighbour
  // to move to.
  QRadioButton* png = frmOptions::instance()->optImageFormat[2];
  return ClickInto(png, png->rect().center());
}

template <class W>
QWidget* Bare(FocusedControl& f) {
  f.bare = std::make_unique<W>();
  f.bare->show();
  return ClickInto(f.bare.get(), f.bare->rect().center());
}

struct KeptCase {
  const char* name;
  QWidget* (*focus)(FocusedControl&);  // gives the control the keyboard; returns its window
  QKeyCombination key;
  bool kept;  // the control keeps the key; otherwise its hotkey runs
};

void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class FocusedControlKeys : public ::testing::TestWithParam<KeptCase> {};

TEST_P(FocusedControlKeys, KeepOnlyTheKeysTheyEditWith) {
  const KeptCase& c = GetParam();
  FocusedControl f;
  QWidget* window = c.focus(f);
  // The key must go to another window than the main one, or the test would only press the main
  // window's own hotkeys.
  ASSERT_NE(window, f.window.get());
  const QString before = f.MainState();
  QTest::keyClick(window->windowHandle(), c.key.key(), c.key.keyboardModifiers());
  // Kept keys must leave MainState alone; a hotkey must change it, which the fixture's values away
  // from the resets make visible.
  if (c.kept)
    EXPECT_EQ(f.MainState(), before) << "the main window's hotkey ran";
  else
    EXPECT_NE(f.MainState(), before) << "the hotkey did not run";
}

// A no-modifier constant, so that kNone | Qt::Key_Down gives a QKeyCombination the same way
// Qt::SHIFT | Qt::Key_Left does.
constexpr Qt::KeyboardModifier kNone = Qt::NoModifier;
// Pairs show the border of each kind: plain PageUp stays in the key box while Ctrl+PageUp reaches
// its hotkey, and the spin box keeps PageDown but not Ctrl+PageDown.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FocusedControlKeys,
    ::testing::Values(
        // The transpose calculator's editable key boxes: caret, selection,
        // word moves, and walking the twelve keys.
        KeptCase{"key_box_Down", KeyBox, kNone | Qt::Key_Down, true},
        KeptCase{"key_box_Up", KeyBox, kNone | Qt::Key_Up, true},
        KeptCase{"key_box_Left", KeyBox, kNone | Qt::Key_Left, true},
        KeptCase{"key_box_Right", KeyBox, kNone | Qt::Key_Right, true},
        KeptCase{"key_box_Home", KeyBox, kNone | Qt::Key_Home, true},
        KeptCase{"key_box_End", KeyBox, kNone | Qt::Key_End, true},
        KeptCase{"key_box_Shift_Left", KeyBox, Qt::SHIFT | Qt::Key_Left, true},
        KeptCase{"key_box_Ctrl_Right", KeyBox, Qt::CTRL | Qt::Key_Right, true},
        KeptCase{"key_box_Ctrl_Home", KeyBox, Qt::CTRL | Qt::Key_Home, true},
        KeptCase{"key_box_PageUp", KeyBox, kNone | Qt::Key_PageUp, true},
        KeptCase{"key_box_Ctrl_PageUp_is_a_hotkey", KeyBox, Qt::CTRL | Qt::Key_PageUp, false},
        KeptCase{"key_box_AltL_is_a_hotkey", KeyBox, Qt::ALT | Qt::Key_L, false},
        KeptCase{"key_box_F5_is_a_hotkey", KeyBox, kNone | Qt::Key_F5, false},
        // Its open list keeps every key.
        KeptCase{"key_list_Down", KeyList, kNone | Qt::Key_Down, true},
        KeptCase{"key_list_PageDown", KeyList, kNone | Qt::Key_PageDown, true},
        KeptCase{"key_list_End", KeyList, kNone | Qt::Key_End, true},
        KeptCase{"key_list_AltL", KeyList, Qt::ALT | Qt::Key_L, true},
        // The snapshot formats: the arrows move between the options.
        KeptCase{"format_Right", FormatOption, kNone | Qt::Key_Right, true},
        KeptCase{"format_Left", FormatOption, kNone | Qt::Key_Left, true},
        KeptCase{"format_Up", FormatOption, kNone | Qt::Key_Up, true},
        KeptCase{"format_Down", FormatOption, kNone | Qt::Key_Down, true},
        KeptCase{"format_Shift_Up_is_a_hotkey", FormatOption, Qt::SHIFT | Qt::Key_Up, false},
        KeptCase{"format_PageUp_is_a_hotkey", FormatOption, kNone | Qt::Key_PageUp, false},
        // Kinds the table knows although no window has them yet.
        KeptCase{"line_edit_Shift_Home", Bare<QLineEdit>, Qt::SHIFT | Qt::Key_Home, true},
        KeptCase{"line_edit_Ctrl_Left", Bare<QLineEdit>, Qt::CTRL | Qt::Key_Left, true},
        KeptCase{"line_edit_PageDown_is_a_hotkey", Bare<QLineEdit>, kNone | Qt::Key_PageDown, false},
        KeptCase{"spin_box_Up", Bare<QSpinBox>, kNone | Qt::Key_Up, true},
        KeptCase{"spin_box_PageDown", Bare<QSpinBox>, kNone | Qt::Key_PageDown, true},
        KeptCase{"spin_box_Ctrl_PageDown_is_a_hotkey", Bare<QSpinBox>, Qt::CTRL | Qt::Key_PageDown, false},
        KeptCase{"spin_box_AltL_is_a_hotkey", Bare<QSpinBox>, Qt::ALT | Qt::Key_L, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
