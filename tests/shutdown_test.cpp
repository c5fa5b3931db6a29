// The program's real window on the real engine, closed the ways a user
// closes it and in the states a user leaves it in; and full screen left the
// ways a user leaves it. Every close must end the event loop with status 0
// (the program's exit status) after the window's unload step, and leaving
// full screen must bring the picture and the keyboard back to the window.

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calculators/frm_key_calc.h"
#include "calculators/frm_movie_duration_calculator.h"
#include "controls/hotkey.h"
#include "controls/movie_player.h"
#include "media/support/media_clips.h"
#include "player/frm_main.h"
#include "snapshots/frm_snapshot.h"
#include "snapshots/mod_general.h"
#include "support/fake_platform.h"

namespace {

const char* EditionName(Edition e) { return e == Edition::Tunevane ? "Tunevane" : "Classic"; }

QString Clip() { return QString::fromStdString(media_test::MovieClip("shutdown.mp4", 10)); }

// The window as main() makes it: deleted when it closes, the real player
// control playing through SDL (its dummy driver here) in real time.
struct RealProgram {
  // Creates the player first because the window takes it at construction. WA_DeleteOnClose makes
  // any close delete the window, which is why `window` is a QPointer: it turns null once that
  // happens. The snapshot folder is pointed at a temporary folder so the preview states write
  // their files there. The window is activated so that keys and shortcuts reach it.
  explicit RealProgram(Edition edition) {
    player = new MoviePlayer();
    window = new frmMain(edition, fake.platform, player);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Load(Clip());
    modGeneral::snapshotFolder = snapshots.path() + QLatin1Char('/');
    window->show();
    window->activateWindow();
  }
  // If a close has already deleted the window, `window.data()` is null and the delete does
  // nothing. Deleting here, in the body, also frees the window before `fake` is destroyed, so the
  // window never outlives the platform it was given.
  ~RealProgram() { delete window.data(); }

  // The Classic edition keeps its menu items as QAction children found by object name. Tunevane
  // keeps them in SmartMenuXP1's item list, matched by key. Returns null when nothing matches, and
  // callers assert on that.
  QAction* MenuItem(const QString& key) const {
    if (window->edition() == Edition::Classic) return window->findChild<QAction*>(key);
    for (const SmartMenu::Item& i : window->SmartMenuXP1->Items())
      if (i.key == key) return i.action;
    return nullptr;
  }
  // The picture widget. In full screen it becomes a top-level window of its own (see the isWindow
  // assertion below), and leaving full screen puts it back under the player.
  QWidget* Surface() const { return player->VideoSurface(); }

  // Destroyed in reverse order, after the destructor body has already deleted the window: the
  // QPointers delete nothing, then the snapshot folder, then the fake platform.
  FakePlatform fake;
  QTemporaryDir snapshots;
  QPointer<frmMain> window;
  QPointer<MoviePlayer> player;
};

// Used after the event loop to check that no top-level widget is still shown.
bool AnyWindowVisible() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) return true;
  return false;
}

// Names what keeps the program from ending, for the failure message.
std::string OpenWindows() {
  // Lists visible top-level QWidgets and also visible QWindows, because a window without a widget
  // behind it never shows in topLevelWidgets(). Returns "none visible" when neither list has
  // anything.
  std::string out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible())
      out += std::string(w->metaObject()->className()) + " '" + w->objectName().toStdString() + "' ";
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->isVisible())
      out += std::string("[window ") + w->metaObject()->className() + " '" + w->objectName().toStdString() + "'] ";
  return out.empty() ? std::string("none visible") : out;
}

// --- closing -----------------------------------------------------------------

enum class Way { CloseBox, MenuExit };

// One state to leave the program in before closing it. `state` becomes the last part of the test
// name, and `enter` drives the window into that state.
struct CloseCase {
  const char* state;
  std::function<void(RealProgram&)> enter;
};

// An ASSERT here returns only from this helper, so the test checks HasFatalFailure after calling
// `enter`.
void LeaveFullScreenByItsCloseBox(RealProgram& p) {
  p.window->FullScreenCommand();
  ASSERT_TRUE(p.Surface()->isWindow());
  p.Surface()->windowHandle()->close();  // what a window manager's close box does
  // Leaving full screen is not immediate, so this polls for up to 5000 ms until the player reports
  // windowed again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !p.player->IsFullScreen(); }, 5000));
}

// CloseParam::state is an index into this array. Test names come from the `state` strings, not the
// index.
const CloseCase kStates[] = {
    {"playing", [](RealProgram&) {}},
    {"paused", [](RealProgram& p) { p.window->PauseCommand(); }},
    {"stopped", [](RealProgram& p) { p.window->StopCommand(); }},
    {"full_screen", [](RealProgram& p) { p.window->FullScreenCommand(); }},
    {"after_full_screen_window_closed", LeaveFullScreenByItsCloseBox},
    {"calculators_open",
     [](RealProgram& p) {
       p.window->KeyCalcCommand();
       p.window->MovieSpeedCalcCommand();
     }},
    {"snapshot_preview_open",
     [](RealProgram& p) {
       p.window->SnapshotCommand();
       // A preview must really exist, or the preview states would test the same thing as plain
       // playing.
       ASSERT_NE(frmSnapshot::instance(), nullptr);
     }},
    {"full_screen_with_preview_open",
     [](RealProgram& p) {
       p.window->SnapshotCommand();
       p.window->FullScreenCommand();
     }},
};

// `state` indexes kStates.
struct CloseParam {
  Edition edition;
  Way way;
  int state;
};

class Closing : public ::testing::TestWithParam<CloseParam> {};

TEST_P(Closing, EndsTheProgramWithStatusZeroAfterItsUnloadStep) {
  const CloseParam c = GetParam();
  // Made on the heap and deleted only at the end, so that the QPointers inside it can still be
  // read after the window has deleted itself during exec().
  auto* program = new RealProgram(c.edition);
  ASSERT_GT(program->player->Duration(), 0);
  // Waits up to 10 s until the position passes 0.2, so the close happens while the clip is really
  // playing in real time.
  ASSERT_TRUE(QTest::qWaitFor([&] { return program->player->Position() > 0.2; }, 10000)) << "it plays";
  kStates[c.state].enter(*program);
  // ASSERTs inside `enter` only leave the lambda or helper, so a fatal failure there is caught
  // here.
  if (testing::Test::HasFatalFailure()) return;

  // Taken before the close, so the test can later see whether the picture widget went with the
  // window.
  QPointer<QWidget> surface = program->Surface();
  // Looked up before the loop, while the window still exists. It is asserted for both ways, so a
  // missing Exit item fails the close-box cases too.
  QAction* exitItem = program->MenuItem(QStringLiteral("mnuExit"));
  ASSERT_NE(exitItem, nullptr);
  // Fires 50 ms after exec() below starts, so the close runs inside the event loop, just as a
  // user's click would. The lambda captures by reference, which holds because exec() blocks this
  // frame until the loop ends.
  QTimer::singleShot(50, [&] {
    if (c.way == Way::CloseBox)
      program->window->windowHandle()->close();
    else
      exitItem->trigger();
  });
  // Like main(): the loop ends when the last window has gone.
  bool timedOut = false;
  // If nothing has quit the loop after 20 s, the watchdog records what is still visible and exits
  // with 3. That makes the status check fail too, instead of the test hanging.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  std::string stayed;
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    timedOut = true;
    stayed = OpenWindows();
    QApplication::exit(3);
  });
  watchdog.start(20000);
  // Status 0 means the loop ended by itself once the last window had gone, not through the
  // watchdog's exit(3).
  const int status = QApplication::exec();
  EXPECT_FALSE(timedOut) << "a window stayed open, so the program would not have ended: " << stayed
                         << (program->window ? "(the main window still exists)" : "(the main window is gone)");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(program->window.isNull()) << "the main window is deleted on close";
  EXPECT_TRUE(surface.isNull()) << "the picture went with the window";
  EXPECT_FALSE(AnyWindowVisible());
  // Passes whether the preview was never made or is merely hidden; it fails only if it is still
  // visible.
  EXPECT_EQ(frmSnapshot::instance() && frmSnapshot::instance()->isVisible(), false);
  // The window is already gone, so this frees only the struct. Flushing deferred deletes stops
  // objects scheduled with deleteLater from spilling into the next test.
  delete program;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// 2 editions × 2 ways × 8 states gives 32 cases.
std::vector<CloseParam> AllCloseCases() {
  std::vector<CloseParam> out;
  for (Edition e : {Edition::Tunevane, Edition::Classic})
    for (Way w : {Way::CloseBox, Way::MenuExit})
      for (int s = 0; s < static_cast<int>(std::size(kStates)); ++s) out.push_back({e, w, s});
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryWayAndState, Closing, ::testing::ValuesIn(AllCloseCases()),
                         [](const auto& info) {
                           // For example Classic, MenuExit and state 1 give
                           // "Classic_menu_exit_paused".
                           return std::string(EditionName(info.param.edition)) + "_" +
                                  (info.param.way == Way::CloseBox ? "close_box_" : "menu_exit_") +
                                  kStates[info.param.state].state;
                         });

// --- leaving full screen -------------------------------------------------------

enum class Leave { Escape, CloseBox, WindowedCommand };

struct LeaveParam {
  Edition edition;
  Leave way;
};

// For example {Tunevane, CloseBox} gives "Tunevane_close_box".
std::string LeaveName(const LeaveParam& c) {
  const char* way = c.way == Leave::Escape ? "escape" : c.way == Leave::CloseBox ? "close_box" : "windowed_command";
  return std::string(EditionName(c.edition)) + "_" + way;
}

class LeavingFullScreen : public ::testing::TestWithParam<LeaveParam> {};

TEST_P(LeavingFullScreen, BringsThePictureAndTheKeyboardBackToTheWindow) {
  const LeaveParam c = GetParam();
  RealProgram p(c.edition);
  // The keys below go to the main QWindow, and shortcuts only fire in an active window, so the
  // test waits for activation first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(p.window.data()));
  // Kept across both rounds: the main window keeps the same QWindow, while the surface's window
  // changes with full screen.
  QWindow* main = p.window->windowHandle();

  for (int round = 0; round < 2; ++round) {
    // Alt+Enter the first time, a double-click on the picture the second:
    // both must still work after full screen was left once.
    if (round == 0)
      QTest::keyClick(main, Qt::Key_Return, Qt::AltModifier);
    else
      QTest::mouseDClick(p.Surface(), Qt::LeftButton);
    // Checked straight after the key or click, with no wait, so entering full screen must happen
    // at once.
    ASSERT_TRUE(p.player->IsFullScreen()) << "round " << round;
    // In full screen the picture's own window must become active, so that Escape sent to it below
    // is received.
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.Surface()));

    // Five cases are listed below; Classic has no WindowedCommand case.
    switch (c.way) {
      case Leave::Escape: QTest::keyClick(p.Surface()->windowHandle(), Qt::Key_Escape); break;
      case Leave::CloseBox: p.Surface()->windowHandle()->close(); break;
      case Leave::WindowedCommand: p.window->WindowedCommand(); break;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.player->IsFullScreen(); }, 5000)) << "round " << round;
    // After leaving full screen the surface must be a child of the player again and visible.
    EXPECT_EQ(p.Surface()->parentWidget(), p.player.data());
    EXPECT_TRUE(p.Surface()->isVisible());
    // Polls for up to 5 s. On failure the message names the active widget and the focus window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == p.window.data(); }, 5000))
        << "the main window is active again, not " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none") << " focus window " << (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName().toStdString() : "none");

    // A key that only an active window receives: the menu's own shortcut.
    const qsizetype dialogs = p.fake.dialogs.shown.size();
    // The shortcut may show a dialog or open something through the shell. The sum of both counts
    // must rise by exactly one, so either effect counts as the shortcut reaching the window, while
    // a double action fails.
    const qsizetype opened = p.fake.shell.opened.size();
    if (c.edition == Edition::Tunevane)
      QTest::keyClick(main, Qt::Key_L, Qt::ControlModifier);  // Load excerpt
    else
      QTest::keyClick(main, Qt::Key_F1);  // Contents
    EXPECT_EQ(p.fake.dialogs.shown.size() + p.fake.shell.opened.size(), dialogs + opened + 1)
        << "the menu shortcut reached the window, round " << round;
    // And a hotkey.
    const int semitones = p.window->sldPitchSemi->value();
    // Up is a hotkey that raises sldPitchSemi by one step, so the window must have the keyboard
    // after leaving full screen.
    QTest::keyClick(main, Qt::Key_Up);
    EXPECT_EQ(p.window->sldPitchSemi->value(), semitones + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, LeavingFullScreen,
                         ::testing::Values(LeaveParam{Edition::Tunevane, Leave::Escape},
                                           LeaveParam{Edition::Tunevane, Leave::CloseBox},
                                           LeaveParam{Edition::Tunevane, Leave::WindowedCommand},
                                           LeaveParam{Edition::Classic, Leave::Escape},
                                           LeaveParam{Edition::Classic, Leave::CloseBox}),
                         [](const auto& info) { return LeaveName(info.param); });

}  // namespace
