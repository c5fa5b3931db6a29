// The keyboard and the mouse on the real, shown windows: the setting and
// time sliders under the mouse.
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "support/window_fixture.h"

namespace {

// A key press into this window, while it is active. While a menu is open,
// the desktop sends keys to the window the menu belongs to, and Qt hands
// them to the menu (the offscreen platform would instead make each menu
// the focus window, and leave none once it closed).
void PressIn(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
  QTest::keyClick(window->windowHandle(), key, mods);
}

// A click as the user makes it: into the window at that place, so an open
// menu sees it first.
void ClickAt(QWidget* widget, QPoint at) {
  QWidget* window = widget->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
}
void Click(QWidget* widget) { ClickAt(widget, widget->rect().center()); }

void ShowActive(QWidget* w) {
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// A shown, active main window after its load step, with a video of 100 s
// reported so that marks can be added.
struct ShownMain : WindowHarness {
  explicit ShownMain(Edition e) : WindowHarness(e) {
    player->duration = 100;
    window->Load(QString());
    ShowActive(window.get());
  }
  ~ShownMain() {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t != window.get() && t->isVisible()) t->close();
  }
};

// --- sliders under the mouse ----------------------------------------------

// After a click on a setting slider, keys that no hotkey holds move nothing.
TEST(SettingSliders, KeysAfterAClickMoveNothing) {
  ShownMain h(Edition::Tunevane);
  frmMain* w = h.window.get();
  for (ValueSlider* s : {w->sldTempo, w->sldPitchSemi, w->sldPitchGrad}) {
    Click(s);
    const QList<int> before{w->sldTempo->value(), w->sldPitchSemi->value(), w->sldPitchGrad->value(),
                            w->sldSpeed->value()};
    for (const QKeyCombination k : {Qt::SHIFT | Qt::Key_End, Qt::SHIFT | Qt::Key_Home, Qt::SHIFT | Qt::Key_PageUp,
                                    Qt::SHIFT | Qt::Key_PageDown, Qt::CTRL | Qt::SHIFT | Qt::Key_Up})
      PressIn(w, k.key(), k.keyboardModifiers());
    const QList<int> after{w->sldTempo->value(), w->sldPitchSemi->value(), w->sldPitchGrad->value(),
                           w->sldSpeed->value()};
    EXPECT_EQ(after, before) << s->objectName().toStdString();
    // The hotkeys still own theirs.
    PressIn(w, Qt::Key_Up);
    EXPECT_EQ(w->sldPitchSemi->value(), before[1] + 1) << s->objectName().toStdString();
  }
}

// The wheel over a time slider would move the thumb without a seek, and the
// position shown (and saved in an excerpt) would be one nothing plays.
TEST(TimeSliders, WheelMovesNoThumb) {
  ShownMain h(Edition::Tunevane);
  frmMain* w = h.window.get();
  h.player->durations[QStringLiteral("/v/etude.mp4")] = 20;
  h.fake.dialogs.answers.push_back(QStringLiteral("/v/etude.mp4"));
  w->OpenCommand();
  h.player->report(1.4);
  h.player->take();
  ASSERT_EQ(w->sldPosition->value(), 1);
  for (TimeSlider* s : {w->sldPosition, w->sldBegin, w->sldEnd}) {
    const int before = s->value();
    for (const int delta : {120, -120, 360}) {
      const QPointF at = s->mapTo(w, QPointF(s->rect().center()));
      QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(w->windowHandle(), &wheel);
    }
    EXPECT_EQ(s->value(), before) << s->objectName().toStdString();
  }
  EXPECT_EQ(h.player->take(), QStringList());
}

}  // namespace
