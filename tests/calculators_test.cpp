// The movie duration calculator and the transpose calculator, driven through
// their buttons and lists against the main window's sliders and a recording
// player.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QTest>
#include <QWindow>

#include <ostream>
#include <vector>

#include "calculators/frm_key_calc.h"
#include "calculators/frm_movie_duration_calculator.h"
#include "support/window_fixture.h"

namespace {

// ---- movie duration calculator ---------------------------------------------

frmMovieDurationCalculator* OpenDurationCalculator(WindowHarness& h, double duration) {
  // The recording player reports this duration, and the command reads it as it opens the
  // calculator; Instance() then returns the one window that was opened or brought forward.
  h.player->duration = duration;
  h.window->MovieSpeedCalcCommand();
  return frmMovieDurationCalculator::Instance();
}

// Reads the three figure labels back in the h:mm:ss shape lblDuration shows, so one expected
// string checks both.
QString Figures(const frmMovieDurationCalculator* c) {
  return QStringLiteral("%1:%2:%3").arg(c->lblQTimerHour->text(), c->lblQTimerMinute->text(),
                                        c->lblQTimerSecond->text());
}

// Writes the figures as text directly instead of using the step buttons, so Apply works on exactly
// these strings.
void SetFigures(frmMovieDurationCalculator* c, const char* h, const char* m, const char* s) {
  c->lblQTimerHour->setText(QLatin1String(h));
  c->lblQTimerMinute->setText(QLatin1String(m));
  c->lblQTimerSecond->setText(QLatin1String(s));
}

TEST(MovieDurationCalculator, OpensWithTheMovieDurationInEveryFigure) {
  // Durations round to whole seconds, with halves going to the even second: 58.5 gives 58, 59.5
  // gives 60 and shows 0:01:00, and 3725.2 gives 3725, which is 1 h 2 min 5 s.
  struct Case {
    double duration;
    const char* shown;
  } cases[] = {{0, "0:00:00"},         {58.5, "0:00:58"},   {59.5, "0:01:00"},  {100.4, "0:01:40"},
               {3599.5, "1:00:00"},    {3725.2, "1:02:05"}, {36000, "10:00:00"}};
  for (const Case& c : cases) {
    // Each case gets its own harness, because a calculator still open from the previous case would
    // only be brought forward with that case's figures.
    WindowHarness h;
    frmMovieDurationCalculator* calc = OpenDurationCalculator(h, c.duration);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->lblDuration->text(), QLatin1String(c.shown)) << c.duration;
    EXPECT_EQ(Figures(calc), QLatin1String(c.shown)) << c.duration;
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("Movie duration calculator"));
  }
}

// Apply: what reaches the tempo slider and the player, whether a message
// shows, whether the window stays, and what the figures then hold.
TEST(MovieDurationCalculator, ApplyTurnsThePreferredDurationIntoATempo) {
  // Each case works out the speed as 100 * duration / preferred seconds, rounded half to even, and
  // accepts it only within 20..180; tempoAfter is that speed minus 100. For example, 180 s over
  // 3:36 = 216 s gives 83.3, so the speed is 83 and the tempo is -17.
  struct Case {
    const char* what;
    double duration;
    const char *h, *m, *s;  // preferred duration
    int tempoBefore;
    int tempoAfter;
    bool sent;      // SetTempo tempoAfter reached the player
    bool message;   // the out-of-range message showed
    bool stays;     // the window is still open
    // Left as nullptr where the window closes, since the figures are then not read.
    const char* figuresAfter;
  } cases[] = {
      {"slower, rounded down", 180, "0", "03", "36", 0, -17, true, false, false, nullptr},
      {"50.5 rounds to even 50", 101, "0", "03", "20", 0, -50, true, false, false, nullptr},
      {"51.5 rounds to even 52", 103, "0", "03", "20", 0, -48, true, false, false, nullptr},
      {"19.5 rounds to 20, the lowest speed", 39, "0", "03", "20", 0, -80, true, false, false, nullptr},
      {"exactly 20", 60, "0", "05", "00", 0, -80, true, false, false, nullptr},
      {"19.93 rounds to 20", 60, "0", "05", "01", 0, -80, true, false, false, nullptr},
      {"19.35 rounds to 19: refused", 60, "0", "05", "10", 0, 0, false, true, true, "0:01:00"},
      {"180.5 rounds to 180, the highest speed", 361, "0", "03", "20", 0, 80, true, false, false, nullptr},
      {"exactly 180", 180, "0", "01", "40", 0, 80, true, false, false, nullptr},
      {"182: refused", 363, "0", "03", "20", 0, 0, false, true, true, "0:06:03"},
      {"182 the other way: refused", 180, "0", "01", "39", 0, 0, false, true, true, "0:03:00"},
      {"36000 is beyond 16 bits: refused", 3600, "0", "00", "10", 0, 0, false, true, true, "1:00:00"},
      {"refusal keeps the tempo", 363, "0", "03", "20", 30, 30, false, true, true, "0:06:03"},
      {"speed 100: figures reset quietly", 199.4, "0", "03", "20", 20, 20, false, false, true, "0:03:19"},
      {"100.5 rounds to even 100", 60.3, "0", "01", "00", -5, -5, false, false, true, "0:01:00"},
      {"no media: nothing", 0, "0", "01", "00", 10, 10, false, false, true, "0:01:00"},
      {"preferred 0:00:00: nothing", 120, "0", "00", "00", 10, 10, false, false, true, "0:00:00"},
      {"tempo already there: nothing sent, closes", 101, "0", "03", "20", -50, -50, false, false, false, nullptr},
      {"preferred beyond 32767 s still computes", 36000, "20", "00", "00", 0, -50, true, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowHarness h;
    frmMain* w = h.window.get();
    // Set before the window opens, so the refused, quiet and already-there cases can show that the
    // tempo is left as it was.
    w->sldTempo->setValue(c.tempoBefore);
    frmMovieDurationCalculator* calc = OpenDurationCalculator(h, c.duration);
    ASSERT_NE(calc, nullptr);
    SetFigures(calc, c.h, c.m, c.s);
    // Discards whatever the player recorded while the tempo was set and the window opened, so only
    // Apply's commands are compared.
    h.player->take();

    calc->cmdApply->click();

    EXPECT_EQ(w->sldTempo->value(), c.tempoAfter);
    // take() returns the commands recorded since the last take, so a refused, quiet or unchanged
    // case must show an empty list.
    EXPECT_EQ(h.player->take(), c.sent ? QStringList{QStringLiteral("SetTempo %1").arg(c.tempoAfter)} : QStringList());
    if (c.sent) {
      // The tempo label shows the speed, the tempo plus 100; for example, -17 shows as 83%.
      EXPECT_EQ(w->lblTempo->text(), QStringLiteral("%1%").arg(c.tempoAfter + 100));
    }
    // The fake records message boxes instead of showing them, so the text, icon and title can be
    // checked.
    const auto& shown = h.fake.messages.shown;
    if (c.message) {
      ASSERT_EQ(shown.size(), 1);
      EXPECT_EQ(shown[0].text, QStringLiteral("Software doesn't support speed changes larger than 80% ."));
      EXPECT_EQ(shown[0].icon, MsgIcon::Information);
      EXPECT_EQ(shown[0].title, w->AppTitle());
    } else {
      EXPECT_TRUE(shown.isEmpty());
    }
    // Instance() is null once the window has closed, which separates an applied case from one that
    // stays open.
    EXPECT_EQ(frmMovieDurationCalculator::Instance() != nullptr, c.stays);
    if (c.stays) {
      EXPECT_EQ(Figures(calc), QLatin1String(c.figuresAfter));
    }
  }
}

// The steps wrap within 0..59 without carrying; the hour figure follows the
// movie only.
TEST(MovieDurationCalculator, StepButtonsWrapTheirOwnFigure) {
  using Button = PictureButton* frmMovieDurationCalculator::*;
  struct Case {
    const char* name;
    Button button;
    // A step that would leave 0..59 lands on the other end rather than wrapping by its size: ten
    // minutes up from 55 gives 00, not 05, and ten seconds down from 09 gives 59.
    const char* before;  // h:mm:ss
    const char* after;
  } cases[] = {
      {"ten minutes up to 59", &frmMovieDurationCalculator::cmd10MinuteUp, "1:49:30", "1:59:30"},
      {"ten minutes up from 55", &frmMovieDurationCalculator::cmd10MinuteUp, "1:55:30", "1:00:30"},
      {"ten minutes up from 50", &frmMovieDurationCalculator::cmd10MinuteUp, "1:50:30", "1:00:30"},
      {"minute up from 59", &frmMovieDurationCalculator::cmdMinuteUp, "1:59:30", "1:00:30"},
      {"minute up", &frmMovieDurationCalculator::cmdMinuteUp, "1:08:30", "1:09:30"},
      {"minute down from 00", &frmMovieDurationCalculator::cmdMinuteDown, "1:00:30", "1:59:30"},
      {"ten minutes down from 05", &frmMovieDurationCalculator::cmd10MinuteDown, "1:05:30", "1:59:30"},
      {"ten minutes down from 10", &frmMovieDurationCalculator::cmd10MinuteDown, "1:10:30", "1:00:30"},
      {"second up from 59", &frmMovieDurationCalculator::cmdSecondUp, "0:07:59", "0:07:00"},
      {"second down from 00", &frmMovieDurationCalculator::cmdSecondDown, "0:07:00", "0:07:59"},
      {"ten seconds up from 55", &frmMovieDurationCalculator::cmd10SecondUp, "0:07:55", "0:07:00"},
      {"ten seconds up", &frmMovieDurationCalculator::cmd10SecondUp, "0:07:35", "0:07:45"},
      {"ten seconds down from 09", &frmMovieDurationCalculator::cmd10SecondDown, "0:07:09", "0:07:59"},
      {"ten seconds down", &frmMovieDurationCalculator::cmd10SecondDown, "0:07:30", "0:07:20"},
      {"hour up does nothing", &frmMovieDurationCalculator::cmdHourUp, "1:07:30", "1:07:30"},
      {"hour down does nothing", &frmMovieDurationCalculator::cmdHourDown, "1:07:30", "1:07:30"},
  };
  // One window serves every case; each case writes all three figures first, so the cases do not
  // depend on each other's results.
  WindowHarness h;
  frmMovieDurationCalculator* calc = OpenDurationCalculator(h, 600);
  ASSERT_NE(calc, nullptr);
  for (const Case& c : cases) {
    const QStringList parts = QString::fromLatin1(c.before).split(QLatin1Char(':'));
    calc->lblQTimerHour->setText(parts[0]);
    calc->lblQTimerMinute->setText(parts[1]);
    calc->lblQTimerSecond->setText(parts[2]);
    (calc->*c.button)->click();
    EXPECT_EQ(Figures(calc), QLatin1String(c.after)) << c.name;
  }
  // Stepping only edits the figures, and nothing reaches the player.
  EXPECT_TRUE(h.player->take().isEmpty());
}

TEST(MovieDurationCalculator, StepsThenApplyUseTheSteppedDuration) {
  WindowHarness h;
  frmMovieDurationCalculator* calc = OpenDurationCalculator(h, 180);
  ASSERT_NE(calc, nullptr);
  // Three ten-second steps from the opening 0:03:00 reach 0:03:30.
  for (int i = 0; i < 3; ++i) calc->cmd10SecondUp->click();  // 0:03:30
  calc->cmdSecondUp->click();                                // 0:03:31
  calc->cmdApply->click();  // 100 * 180 / 211 = 85.3
  // 85.3 rounds to a speed of 85, which is a tempo of -15; an accepted tempo closes the window, so
  // Instance() is null.
  EXPECT_EQ(h.window->sldTempo->value(), -15);
  EXPECT_EQ(frmMovieDurationCalculator::Instance(), nullptr);
}

TEST(MovieDurationCalculator, ResetTakesThePlayersDurationNowButKeepsTheShownOne) {
  WindowHarness h;
  frmMovieDurationCalculator* calc = OpenDurationCalculator(h, 180);
  ASSERT_NE(calc, nullptr);
  // Reset reads the player's duration at the click and puts 3725.2 s into the figures as 1:02:05,
  // while lblDuration keeps the 0:03:00 read when the window opened.
  h.player->duration = 3725.2;  // another video opened meanwhile
  calc->cmdReset->click();
  EXPECT_EQ(Figures(calc), QStringLiteral("1:02:05"));
  EXPECT_EQ(calc->lblDuration->text(), QStringLiteral("0:03:00"));
}

// ---- transpose calculator -------------------------------------------------

frmKeyCalc* OpenKeyCalc(WindowHarness& h) {
  // Opens the transpose calculator, or brings it forward if it is already open; Instance() returns
  // that one window.
  h.window->KeyCalcCommand();
  return frmKeyCalc::Instance();
}

// What a pick from the drop-down list does.
void Pick(QComboBox* box, int index) {
  // setCurrentIndex does not emit activated, which Qt sends only for a user's choice; emitting it
  // by hand makes the calculator treat the change as a pick from the list.
  box->setCurrentIndex(index);
  Q_EMIT box->activated(index);
}

// Indices into the key lists in list order from C, one semitone apart, so the amount up is (to -
// from) mod 12; G to C gives (0 - 7) mod 12 = 5 up and 7 down.
enum Key { C, Cs, D, Ds, E, F, Fs, G, Gs, A, As, B };

TEST(TransposeCalculator, ShowsTheSemitonesBothWays) {
  struct Case {
    Key from, to;
    const char* action;
  } cases[] = {{C, D, "2 up or 10 down"}, {D, C, "10 up or 2 down"}, {C, B, "11 up or 1 down"},
               {B, C, "1 up or 11 down"}, {G, C, "5 up or 7 down"},  {Fs, Ds, "9 up or 3 down"},
               {A, A, "No changes"}};
  WindowHarness h;
  frmKeyCalc* calc = OpenKeyCalc(h);
  ASSERT_NE(calc, nullptr);
  // There are twelve entries, one per semitone, with sharps spelled with #, so index Fs shows F#.
  EXPECT_EQ(calc->cboInitKey->count(), 12);
  EXPECT_EQ(calc->cboInitKey->itemText(Fs), QStringLiteral("F#"));
  // Equal keys show No changes instead of 0 up or 12 down.
  for (const Case& c : cases) {
    Pick(calc->cboInitKey, c.from);
    Pick(calc->cboDestKey, c.to);
    EXPECT_EQ(calc->lblAction->text(), QLatin1String(c.action)) << c.from << " to " << c.to;
  }
}

// The amount goes onto the slider's present value when it stays within the
// slider's limits; the window closes in every case.
TEST(TransposeCalculator, AppliesWithinTheSemitoneRange) {
  // The stored up or down amount is added to the semitone slider only when the sum stays within
  // -12..12. For example, G to C up from 10 would reach 15 and leaves the slider, while down
  // subtracts 7 and gives 3.
  struct Case {
    const char* what;
    Key from, to;
    bool up;
    int semisBefore, gradualBefore;
    int semisAfter;
    // Every player command the click records, in order.
    QStringList sent;
  } cases[] = {
      {"up from 5", C, D, true, 5, 0, 7, {QStringLiteral("SetPitch 7")}},
      {"down from 5", C, D, false, 5, 0, -5, {QStringLiteral("SetPitch -5")}},
      {"up to exactly 12", C, B, true, 1, 0, 12, {QStringLiteral("SetPitch 12")}},
      {"up past 12", G, C, true, 10, 0, 10, {}},
      {"down instead", G, C, false, 10, 0, 3, {QStringLiteral("SetPitch 3")}},
      {"down to exactly -12", C, D, false, -2, 0, -12, {QStringLiteral("SetPitch -12")}},
      {"down past -12", B, C, false, -12, 0, -12, {}},
      {"equal keys", A, A, true, 4, 0, 4, {}},
      {"up while the gradual pitch is set", C, D, true, 0, 30, 0,
       {QStringLiteral("SetPitch 0"), QStringLiteral("SetPitch 0"), QStringLiteral("SetPitch 0")}},
      {"down while the gradual pitch is set", C, D, false, 0, -40, 0,
       {QStringLiteral("SetPitch 0"), QStringLiteral("SetPitch 0"), QStringLiteral("SetPitch 0")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowHarness h;
    frmMain* w = h.window.get();
    // Both sliders are set before the window opens; afterwards the gradual slider is expected at 0
    // in every case.
    w->sldPitchSemi->setValue(c.semisBefore);
    w->sldPitchGrad->setValue(c.gradualBefore);
    frmKeyCalc* calc = OpenKeyCalc(h);
    ASSERT_NE(calc, nullptr);
    Pick(calc->cboInitKey, c.from);
    Pick(calc->cboDestKey, c.to);
    // Clears the commands recorded by the setup, so only the click's commands are compared.
    h.player->take();

    (c.up ? calc->cmdTransposeUp : calc->cmdTransposeDown)->click();

    EXPECT_EQ(w->sldPitchSemi->value(), c.semisAfter);
    EXPECT_EQ(w->sldPitchGrad->value(), 0);
    EXPECT_EQ(h.player->take(), c.sent);
    // The semitone label shows the slider's value as a plain number.
    EXPECT_EQ(w->lblPitchSemi->text(), QString::number(c.semisAfter));
    // Either button closes the window, whether or not the amount applied.
    EXPECT_EQ(frmKeyCalc::Instance(), nullptr);
  }
}

// Opened fresh, the boxes show their placeholders Initial and Final with no pick and an empty
// action, and either button then only closes the window.
TEST(TransposeCalculator, ButtonsBeforeAnyCalculationChangeNothing) {
  for (bool up : {true, false}) {
    WindowHarness h;
    h.window->sldPitchSemi->setValue(3);
    h.player->take();
    frmKeyCalc* calc = OpenKeyCalc(h);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->cboInitKey->currentText(), QStringLiteral("Initial"));
    EXPECT_EQ(calc->cboDestKey->currentText(), QStringLiteral("Final"));
    EXPECT_TRUE(calc->lblAction->text().isEmpty());
    (up ? calc->cmdTransposeUp : calc->cmdTransposeDown)->click();
    EXPECT_EQ(h.window->sldPitchSemi->value(), 3);
    EXPECT_TRUE(h.player->take().isEmpty());
    EXPECT_EQ(frmKeyCalc::Instance(), nullptr);
  }
}

// The amounts from the last full calculation are kept after the window closes and used by later
// windows: C to D stores 2 up and 10 down.
TEST(TransposeCalculator, TheLastCalculationOutlivesTheWindow) {
  WindowHarness h;
  frmMain* w = h.window.get();
  frmKeyCalc* calc = OpenKeyCalc(h);
  Pick(calc->cboInitKey, C);
  Pick(calc->cboDestKey, D);
  calc->cmdTransposeUp->click();
  EXPECT_EQ(w->sldPitchSemi->value(), 2);

  // The reopened window starts with no pick and an empty action.
  calc = OpenKeyCalc(h);
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(calc->cboInitKey->currentIndex(), -1);
  EXPECT_EQ(calc->cboInitKey->currentText(), QStringLiteral("Initial"));
  EXPECT_TRUE(calc->lblAction->text().isEmpty());
  // One key alone calculates nothing; the stored amounts still apply.
  Pick(calc->cboDestKey, E);
  EXPECT_TRUE(calc->lblAction->text().isEmpty());
  calc->cmdTransposeUp->click();
  // The slider's 2 plus the stored 2 up gives 4.
  EXPECT_EQ(w->sldPitchSemi->value(), 4);

  calc = OpenKeyCalc(h);
  Pick(calc->cboInitKey, G);
  calc->cmdTransposeDown->click();
  // These are still the C-to-D amounts: 4 minus the stored 10 down gives -6, which lies within
  // -12.
  EXPECT_EQ(w->sldPitchSemi->value(), -6);
}

// Picking D over C makes the keys equal, which shows No changes and clears the stored amounts, so
// neither the up click nor the down click in a new window moves the slider.
TEST(TransposeCalculator, EqualKeysClearTheStoredAmounts) {
  WindowHarness h;
  frmKeyCalc* calc = OpenKeyCalc(h);
  Pick(calc->cboInitKey, C);
  Pick(calc->cboDestKey, D);
  Pick(calc->cboInitKey, D);
  EXPECT_EQ(calc->lblAction->text(), QStringLiteral("No changes"));
  calc->cmdTransposeUp->click();
  calc = OpenKeyCalc(h);
  calc->cmdTransposeDown->click();
  EXPECT_EQ(h.window->sldPitchSemi->value(), 0);
}

TEST(TransposeCalculator, TypingAKeyCalculatesNothing) {
  WindowHarness h;
  frmKeyCalc* calc = OpenKeyCalc(h);
  Pick(calc->cboInitKey, C);
  // lineEdit() is non-null only for an editable combo box, so this also checks that the key box
  // accepts typing.
  QLineEdit* edit = calc->cboDestKey->lineEdit();
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  // The key events go straight to the field, so the box's text becomes D without a pick from the
  // list.
  QTest::keyClicks(edit, QStringLiteral("D"));
  EXPECT_EQ(calc->cboDestKey->currentIndex(), -1);
  EXPECT_TRUE(calc->lblAction->text().isEmpty());
}

// Real keys and clicks on the shown window: what the user types into a key
// box's text field is never taken for a pick, and the box then shows the key
// in use again; only a pick from a list calculates.
struct TypingStep {
  // Focus gives the box keyboard focus; Type selects the field and types into it; Tab and Enter
  // press those keys; the two Pick kinds choose key from the opened list with the mouse or the
  // keyboard.
  enum Kind { Focus, Type, Tab, Enter, PickWithMouse, PickWithKeys } kind;
  int box = 0;  // 0 the initial key, 1 the final key
  const char* text = "";
  // Used only by the two Pick kinds, where the list row equals the Key value.
  Key key = C;
};

struct TypingCase {
  const char* name;
  std::vector<TypingStep> steps;
  // The boxes' texts after all steps: the placeholder when nothing was picked, otherwise the
  // picked key, even when something was typed over it.
  const char* initText;
  const char* destText;
  const char* action;
  int afterTransposeUp;  // the semitones after Transpose up from 0
};
// Lets gtest print a case by its name when it reports a parameter.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class KeyBoxInput : public ::testing::TestWithParam<TypingCase> {};

TEST_P(KeyBoxInput, OnlyAPickFromTheListCalculates) {
  const TypingCase& c = GetParam();
  WindowHarness h;
  // Real key events go to the active window, so the main window is loaded and shown, and the
  // calculator is activated and waited for before any step runs.
  h.window->Load(QString());
  h.window->show();
  frmKeyCalc* calc = OpenKeyCalc(h);
  ASSERT_NE(calc, nullptr);
  calc->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(calc));
  // Keys are sent to the calculator's window handle, which passes them to whichever widget has
  // focus, as a real keyboard would.
  QWindow* window = calc->windowHandle();
  QComboBox* boxes[] = {calc->cboInitKey, calc->cboDestKey};

  for (const TypingStep& step : c.steps) {
    QComboBox* box = boxes[step.box];
    switch (step.kind) {
      case TypingStep::Focus:
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(box->hasFocus());
        break;
      case TypingStep::Type:
        // Over whatever the field holds, as a user selecting it first would.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const char* ch = step.text; *ch; ++ch) QTest::keyClick(window, *ch);
        // Checked before going on, so a later failure cannot come from typing that never reached
        // the field.
        ASSERT_EQ(box->currentText(), QLatin1String(step.text)) << "the field takes the typing";
        break;
      case TypingStep::Tab: QTest::keyClick(window, Qt::Key_Tab); break;
      case TypingStep::Enter: QTest::keyClick(window, Qt::Key_Return); break;
      case TypingStep::PickWithMouse: {
        box->showPopup();
        QAbstractItemView* list = box->view();
        // The test waits until the popup is on screen and then clicks the centre of the item's row
        // in the list's viewport.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QRect item = list->visualRect(list->model()->index(step.key, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        break;
      }
      case TypingStep::PickWithKeys: {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(window, Qt::Key_Down, Qt::AltModifier);  // opens the list
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        // Making the row current and pressing Return chooses it as keyboard navigation would.
        list->setCurrentIndex(list->model()->index(step.key, 0));
        QTest::keyClick(list, Qt::Key_Return);
        break;
      }
    }
  }
  // QTRY_VERIFY retries until no popup is open, so the checks run only after every list has
  // closed.
  QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
  EXPECT_EQ(calc->cboInitKey->currentText().toStdString(), c.initText);
  EXPECT_EQ(calc->cboDestKey->currentText().toStdString(), c.destText);
  EXPECT_EQ(calc->lblAction->text().toStdString(), c.action);
  // Transpose up from the slider's 0 adds whatever up amount is stored, so it shows whether any
  // calculation happened: 0 when there was only typing.
  calc->cmdTransposeUp->click();
  EXPECT_EQ(h.window->sldPitchSemi->value(), c.afterTransposeUp);
}

using S = TypingStep;
// Typed keys followed by Tab or Enter leave both boxes at their placeholders and calculate
// nothing, and text typed over a pick gives way to the picked key. The last argument turns each
// case's name into the test name, which is why the names use underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, KeyBoxInput,
    ::testing::Values(
        TypingCase{"typed_keys_then_tab",
                   {{S::Focus, 0}, {S::Type, 0, "C"}, {S::Tab}, {S::Type, 1, "D"}, {S::Tab}},
                   "Initial", "Final", "", 0},
        TypingCase{"typed_keys_then_enter",
                   {{S::Focus, 0}, {S::Type, 0, "C"}, {S::Enter}, {S::Focus, 1}, {S::Type, 1, "D"}, {S::Enter}},
                   "Initial", "Final", "", 0},
        TypingCase{"picks_with_mouse_and_keys_calculate",
                   {{S::PickWithMouse, 0, "", C}, {S::PickWithKeys, 1, "", G}},
                   "C", "G", "7 up or 5 down", 7},
        TypingCase{"text_that_is_no_key_gives_way_to_the_picked_key",
                   {{S::PickWithMouse, 0, "", C}, {S::PickWithMouse, 1, "", D}, {S::Focus, 0}, {S::Type, 0, "xyz"},
                    {S::Tab}},
                   "C", "D", "2 up or 10 down", 2},
        TypingCase{"a_typed_key_over_a_pick_counts_for_nothing",
                   {{S::PickWithMouse, 0, "", C}, {S::PickWithKeys, 1, "", D}, {S::Focus, 1}, {S::Type, 1, "E"},
                    {S::Enter}, {S::Tab}},
                   "C", "D", "2 up or 10 down", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- one window of each kind for the whole run ------------------------------

TEST(CalculatorWindows, AreModelessWithoutOwner) {
  WindowHarness h;
  h.window->KeyCalcCommand();
  // Both windows are open before any check, so the checks also show that no modal widget is active
  // while both are visible.
  h.window->MovieSpeedCalcCommand();
  for (QWidget* calc : {static_cast<QWidget*>(frmKeyCalc::Instance()),
                        static_cast<QWidget*>(frmMovieDurationCalculator::Instance())}) {
    ASSERT_NE(calc, nullptr);
    EXPECT_TRUE(calc->isWindow());
    // Neither window has a parent widget, so Qt ownership does not tie it to the main window.
    EXPECT_EQ(calc->parentWidget(), nullptr);
    EXPECT_EQ(calc->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(calc->isVisible());
  }
  EXPECT_EQ(frmKeyCalc::Instance()->windowTitle(), QStringLiteral("Transpose calculator"));
}

TEST(CalculatorWindows, ShowingAnOpenDurationCalculatorOnlyBringsItForward) {
  WindowHarness h;
  frmMovieDurationCalculator* first = OpenDurationCalculator(h, 180);
  ASSERT_NE(first, nullptr);
  first->cmdMinuteUp->click();  // 0:04:00
  h.player->duration = 300;      // another video
  // A second open returns the same window and leaves both its read duration and its stepped
  // figures alone, even though the player now reports 300 s.
  EXPECT_EQ(OpenDurationCalculator(h, 300), first);
  EXPECT_EQ(first->lblDuration->text(), QStringLiteral("0:03:00"));
  EXPECT_EQ(Figures(first), QStringLiteral("0:04:00"));
  int calculators = 0;
  // Counting the visible top-level calculators shows that no second window was made behind the
  // first.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (qobject_cast<frmMovieDurationCalculator*>(top) && top->isVisible()) ++calculators;
  EXPECT_EQ(calculators, 1);

  // Closed, it opens afresh and reads the duration again.
  first->close();
  // A new window reads 300 s and shows it as 0:05:00 in both its duration and its figures.
  frmMovieDurationCalculator* second = OpenDurationCalculator(h, 300);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->lblDuration->text(), QStringLiteral("0:05:00"));
  EXPECT_EQ(Figures(second), QStringLiteral("0:05:00"));
}

TEST(CalculatorWindows, ShowingAnOpenTransposeCalculatorKeepsItsPicks) {
  WindowHarness h;
  frmKeyCalc* first = OpenKeyCalc(h);
  ASSERT_NE(first, nullptr);
  Pick(first->cboInitKey, C);
  Pick(first->cboDestKey, D);
  // Bringing the window forward keeps the picks and the computed action of the open window.
  EXPECT_EQ(OpenKeyCalc(h), first);
  EXPECT_EQ(first->cboInitKey->currentIndex(), C);
  EXPECT_EQ(first->lblAction->text(), QStringLiteral("2 up or 10 down"));
}

TEST(CalculatorWindows, MainWindowShutDownClosesThem) {
  WindowHarness h;
  h.window->KeyCalcCommand();
  h.window->MovieSpeedCalcCommand();
  ASSERT_NE(frmKeyCalc::Instance(), nullptr);
  ASSERT_NE(frmMovieDurationCalculator::Instance(), nullptr);
  // Unload closes both calculators, so Instance() returns null for each of them afterwards.
  h.window->Unload();
  EXPECT_EQ(frmKeyCalc::Instance(), nullptr);
  EXPECT_EQ(frmMovieDurationCalculator::Instance(), nullptr);
}

TEST(CalculatorWindows, TheMainWindowsButtonsOpenThem) {
  WindowHarness h;
  // The main window's buttons are found by object name, and clicking them must leave both
  // calculators open.
  h.window->button(QStringLiteral("cmdKeyCalc"))->click();
  h.window->button(QStringLiteral("cmdMovieSpeedCalc"))->click();
  EXPECT_NE(frmKeyCalc::Instance(), nullptr);
  EXPECT_NE(frmMovieDurationCalculator::Instance(), nullptr);
}

}  // namespace
