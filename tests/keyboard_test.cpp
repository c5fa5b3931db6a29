// The keyboard and the mouse on the real, shown windows: the setting and
// time sliders under the mouse, menus opened and closed by click and by key,
// and file dialogs that block only the window they belong to.
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMenuBar>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

#include "calculators/frm_key_calc.h"
#include "calculators/frm_movie_duration_calculator.h"
#include "snapshots/frm_options.h"
#include "snapshots/frm_snapshot.h"
#include "snapshots/mod_general.h"
#include "support/dialog_meeter.h"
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


// A shown, active main window after its load step, with a video of 100 s
// reported so that marks can be added.
struct ShownMain : ShownWindow {
  explicit ShownMain(Edition e) : ShownWindow(e) { player->duration = 100; }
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
  h.OpenVideo(QStringLiteral("/v/etude.mp4"), 20);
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

// --- menus ----------------------------------------------------------------

bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

QMenuBar* Bar(frmMain* w) {
  return w->edition() == Edition::Tunevane ? static_cast<QMenuBar*>(w->SmartMenuXP1) : w->menuBar();
}

QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

void ClickTitle(QMenuBar* bar, int index) {
  ClickAt(bar, bar->actionGeometry(bar->actions().at(index)).center());
  ASSERT_TRUE(WaitFor([] { return OpenMenu() != nullptr; })) << "the menu did not open";
}

void PressAndWaitForMenu(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods) {
  PressIn(window, key, mods);
  ASSERT_TRUE(WaitFor([] { return OpenMenu() != nullptr; })) << "the menu did not open";
}

void ClickItem(int index) {
  QMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  ClickAt(menu, menu->actionGeometry(menu->actions().at(index)).center());
}

struct MenuClose {
  const char* name;
  std::function<void(ShownMain&)> openAndClose;
};

void PrintTo(const MenuClose& c, std::ostream* os) { *os << c.name; }

class AfterMenu : public ::testing::TestWithParam<std::tuple<Edition, MenuClose>> {};

// Once no menu is open, every hotkey works at once, without a click first.
TEST_P(AfterMenu, EveryHotkeyWorksAtOnce) {
  const auto& [edition, c] = GetParam();
  ShownMain h(edition);
  frmMain* w = h.window.get();
  c.openAndClose(h);
  ASSERT_TRUE(WaitFor([] { return !OpenMenu(); }));
  h.player->take();

  // A plain letter would open the Pitch menu in a bar that kept the keys.
  PressIn(w, Qt::Key_P);
  EXPECT_EQ(OpenMenu(), nullptr) << "the menu bar still has the keyboard";
  if (QMenu* stray = OpenMenu()) stray->close();

  const int semi = w->sldPitchSemi->value(), tempo = w->sldTempo->value(), rate = w->sldSpeed->value();
  PressIn(w, Qt::Key_Up);
  EXPECT_EQ(w->sldPitchSemi->value(), semi + 1) << "Up";
  PressIn(w, Qt::Key_Right);
  EXPECT_EQ(w->sldTempo->value(), tempo + 10) << "Right";
  PressIn(w, Qt::Key_PageDown);
  EXPECT_EQ(w->sldSpeed->value(), rate - 10) << "Page Down";
  PressIn(w, Qt::Key_F5);
  EXPECT_EQ(w->lstMark->count(), 1) << "F5";
  PressIn(w, Qt::Key_L, Qt::AltModifier);
  EXPECT_TRUE(w->looping) << "Alt+L";
  h.player->take();
  PressIn(w, Qt::Key_P, Qt::AltModifier);
  EXPECT_EQ(h.player->take(), Q({"Play"})) << "Alt+P";
}

INSTANTIATE_TEST_SUITE_P(
    Closes, AfterMenu,
    ::testing::Combine(
        ::testing::Values(Edition::Tunevane, Edition::Classic),
        ::testing::Values(
            MenuClose{"clicked_open_Esc",
                      [](ShownMain& h) {
                        ClickTitle(Bar(h.window.get()), 0);
                        PressIn(h.window.get(), Qt::Key_Escape);
                      }},
            MenuClose{"clicked_open_click_elsewhere",
                      [](ShownMain& h) {
                        ClickTitle(Bar(h.window.get()), 0);
                        Click(h.window->lblPreviewTime);
                      }},
            MenuClose{"clicked_open_item_chosen",
                      [](ShownMain& h) {
                        ClickTitle(Bar(h.window.get()), 2);  // Tempo
                        ClickItem(2);                        // Reset
                      }},
            MenuClose{"AltF_Esc",
                      [](ShownMain& h) {
                        PressAndWaitForMenu(h.window.get(), Qt::Key_F, Qt::AltModifier);
                        PressIn(h.window.get(), Qt::Key_Escape);
                      }},
            MenuClose{"AltT_item_chosen_by_Return",
                      [](ShownMain& h) {
                        PressAndWaitForMenu(h.window.get(), Qt::Key_T, Qt::AltModifier);
                        PressIn(h.window.get(), Qt::Key_Return);  // the first item, 10 % up
                        EXPECT_EQ(h.window->sldTempo->value(), 10);
                      }},
            MenuClose{"AltT_click_elsewhere",
                      [](ShownMain& h) {
                        PressAndWaitForMenu(h.window.get(), Qt::Key_T, Qt::AltModifier);
                        Click(h.window->lblPreviewTime);
                      }},
            // As reported: Esc, then Alt+P, then Esc twice.
            MenuClose{"Esc_AltP_Esc_Esc",
                      [](ShownMain& h) {
                        ClickTitle(Bar(h.window.get()), 0);
                        PressIn(h.window.get(), Qt::Key_Escape);
                        h.player->take();
                        PressIn(h.window.get(), Qt::Key_P, Qt::AltModifier);
                        EXPECT_EQ(h.player->take(), Q({"Play"})) << "Alt+P after the menu closed";
                        if (QMenu* opened = OpenMenu()) opened->close();
                        PressIn(h.window.get(), Qt::Key_Escape);
                        PressIn(h.window.get(), Qt::Key_Escape);
                      }})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == Edition::Tunevane ? "Tunevane_" : "Classic_") +
             std::get<1>(info.param).name;
    });

// Walking the titles after a bare Alt is the user's choice: the arrows walk,
// and Esc ends it.
TEST(AfterMenu, BareAltWalksTheTitlesUntilEsc) {
  ShownMain h(Edition::Tunevane);
  frmMain* w = h.window.get();
  PressIn(w, Qt::Key_Alt, Qt::AltModifier);
  if (!Bar(w)->activeAction()) GTEST_SKIP() << "this style does not walk the menu bar after Alt";
  PressIn(w, Qt::Key_Right);
  EXPECT_EQ(Bar(w)->activeAction(), Bar(w)->actions().at(1));
  EXPECT_EQ(w->sldTempo->value(), 0);
  PressIn(w, Qt::Key_Escape);
  PressIn(w, Qt::Key_Right);
  EXPECT_EQ(w->sldTempo->value(), 10);
}

// A bare Alt shows that the titles have the keyboard: the first one is lit,
// as it is while its menu is open.
TEST(AfterMenu, BareAltLightsTheFirstTitle) {
  for (const Edition edition : {Edition::Tunevane, Edition::Classic}) {
    ShownMain h(edition);
    frmMain* w = h.window.get();
    QMenuBar* bar = Bar(w);
    const QRect first = bar->actionGeometry(bar->actions().at(0));
    const QImage unlit = bar->grab(first).toImage();
    PressIn(w, Qt::Key_Alt, Qt::AltModifier);
    ASSERT_EQ(bar->activeAction(), bar->actions().at(0));
    EXPECT_NE(bar->grab(first).toImage(), unlit) << "the walk after Alt looks like no walk at all";
    // Open, the menu's title is lit the same way.
    PressIn(w, Qt::Key_Down);
    ASSERT_TRUE(WaitFor([] { return OpenMenu() != nullptr; }));
    const QImage open = bar->grab(first).toImage();
    PressIn(w, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([] { return !OpenMenu(); }));
    PressIn(w, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(bar->grab(first).toImage(), open);
    PressIn(w, Qt::Key_Escape);
    EXPECT_EQ(bar->grab(first).toImage(), unlit) << "Esc ends the walk";
  }
}

struct WindowPart {
  const char* name;
  std::function<QPoint(frmMain*, QWidget*&)> at;  // sets the widget clicked and gives the point in it
};
void PrintTo(const WindowPart& p, std::ostream* os) { *os << p.name; }

class AfterBareAlt : public ::testing::TestWithParam<std::tuple<Edition, WindowPart>> {};

// Walking the titles after a bare Alt ends with a click anywhere in the
// window, so the keys go back to the hotkeys.
TEST_P(AfterBareAlt, AClickAnywhereInTheWindowEndsTheWalk) {
  const auto& [edition, part] = GetParam();
  ShownMain h(edition);
  frmMain* w = h.window.get();
  Click(w->MoviePlayer);
  PressIn(w, Qt::Key_Alt, Qt::AltModifier);
  ASSERT_NE(Bar(w)->activeAction(), nullptr) << "a bare Alt walks the titles";
  QWidget* target = nullptr;
  const QPoint at = part.at(w, target);
  ClickAt(target, at);
  EXPECT_EQ(Bar(w)->activeAction(), nullptr);
  const int tempo = w->sldTempo->value();
  PressIn(w, Qt::Key_Right);
  EXPECT_EQ(w->sldTempo->value(), tempo + 10) << "Right after the click";
  EXPECT_EQ(OpenMenu(), nullptr);
  PressIn(w, Qt::Key_Up);
  EXPECT_EQ(w->sldPitchSemi->value(), 1) << "Up after the click";
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, AfterBareAlt,
    ::testing::Combine(
        ::testing::Values(Edition::Tunevane, Edition::Classic),
        ::testing::Values(
            WindowPart{"step_button",
                       [](frmMain* w, QWidget*& t) {
                         t = w->button(QStringLiteral("cmdRate1Up"));
                         return t->rect().center();
                       }},
            WindowPart{"toolbar_button",
                       [](frmMain* w, QWidget*& t) {
                         t = w->button(QStringLiteral("tlbCmdStop"));
                         return t->rect().center();
                       }},
            WindowPart{"slider",
                       [](frmMain* w, QWidget*& t) {
                         t = w->sldPitchGrad;
                         return t->rect().center();
                       }},
            WindowPart{"disabled_slider",
                       [](frmMain* w, QWidget*& t) {
                         t = w->sldSpeed;
                         return t->rect().center();
                       }},
            WindowPart{"empty_part",
                       [](frmMain* w, QWidget*& t) {
                         // Between the volume label and the mark button: nothing lies there.
                         t = w->centralWidget();
                         const QPoint at = w->Label9->mapTo(t, QPoint(0, 0)) - QPoint(w->Tw(300), 0);
                         EXPECT_EQ(t->childAt(at), w->findChild<QWidget*>(QStringLiteral("clientArea")));
                         return at;
                       }},
            WindowPart{"mark_list",
                       [](frmMain* w, QWidget*& t) {
                         w->AddMarkCommand();
                         t = w->lstMark;
                         return t->rect().center();
                       }})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == Edition::Tunevane ? "Tunevane_" : "Classic_") +
             std::get<1>(info.param).name;
    });

// --- windows that close ---------------------------------------------------

// Answers a modal box from inside its own event loop with a click on the
// button that `press` picks, as often as one opens while this lives.
class ModalAnswer : public QObject {
 public:
  explicit ModalAnswer(std::function<QWidget*(QWidget*)> press) : press_(std::move(press)) {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box || !box->isVisible() || QApplication::activeWindow() != box) return;
      if (QWidget* button = press_(box)) {
        ++answered;
        Click(button);
      }
    });
    timer_.start();
  }
  int answered = 0;

 private:
  std::function<QWidget*(QWidget*)> press_;
  QTimer timer_;
};

struct ClosingWindow {
  const char* name;
  // Opens the window with a real key or click and closes it with its button.
  std::function<void(ShownMain&)> openAndClose;
};
void PrintTo(const ClosingWindow& c, std::ostream* os) { *os << c.name; }

// Opens a modeless window the way `open` does, waits until it has the
// keyboard and gives it to the test.
template <class W>
W* ActiveAfter(const std::function<void()>& open, W* (*instance)()) {
  open();
  W* window = instance();
  EXPECT_NE(window, nullptr);
  if (window) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  }
  return window;
}

std::function<void()> KeyIn(frmMain* w, QKeyCombination key) {
  return [w, key] { PressIn(w, key.key(), key.keyboardModifiers()); };
}
std::function<void()> ButtonOf(frmMain* w, const char* name) {
  return [w, name] { Click(w->button(QLatin1String(name))); };
}

class WindowClosed : public ::testing::TestWithParam<std::tuple<Edition, ClosingWindow>> {};

// Whatever closes a window the program opened over the main window, the
// main window has the keyboard again at once: its menu keys work without a
// click, also where no window manager hands activation back.
TEST_P(WindowClosed, HandsTheKeyboardBackToTheMainWindow) {
  const auto& [edition, c] = GetParam();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ShownMain h(edition);
  frmMain* w = h.window.get();
  modGeneral::snapshotFolder = folder.path() + QLatin1Char('/');
  c.openAndClose(h);
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == w; })) << "the main window is not active";
  PressIn(w, Qt::Key_F1);
  EXPECT_EQ(h.fake.shell.opened.size(), 1) << "F1";
  PressIn(w, Qt::Key_Up);
  EXPECT_EQ(w->sldPitchSemi->value(), 1) << "Up";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WindowClosed,
    ::testing::Combine(
        ::testing::Values(Edition::Tunevane, Edition::Classic),
        ::testing::Values(
            ClosingWindow{"about_ok",
                          [](ShownMain& h) {
                            ModalAnswer ok([](QWidget* box) { return box->findChild<QWidget*>(QStringLiteral("cmdOK")); });
                            Click(h.window->button(QStringLiteral("cmdAbout")));
                            EXPECT_EQ(ok.answered, 1);
                          }},
            ClosingWindow{"preview_save",
                          [](ShownMain& h) {
                            auto* preview = ActiveAfter(KeyIn(h.window.get(), Qt::ALT | Qt::Key_S), &frmSnapshot::instance);
                            ASSERT_NE(preview, nullptr);
                            Click(preview->cmdSave);
                          }},
            ClosingWindow{"preview_discard",
                          [](ShownMain& h) {
                            auto* preview = ActiveAfter(KeyIn(h.window.get(), Qt::ALT | Qt::Key_S), &frmSnapshot::instance);
                            ASSERT_NE(preview, nullptr);
                            Click(preview->cmdDiscard);
                          }},
            ClosingWindow{"options_done",
                          [](ShownMain& h) {
                            auto* options = ActiveAfter(ButtonOf(h.window.get(), "tlbCmdSnapshotFolder"), &frmOptions::instance);
                            ASSERT_NE(options, nullptr);
                            Click(options->cmdDone);
                          }},
            ClosingWindow{"transpose_up",
                          [](ShownMain& h) {
                            auto* calc = ActiveAfter(ButtonOf(h.window.get(), "cmdKeyCalc"), &frmKeyCalc::Instance);
                            ASSERT_NE(calc, nullptr);
                            Click(calc->cmdTransposeUp);
                          }},
            ClosingWindow{"duration_apply",
                          [](ShownMain& h) {
                            auto* calc = ActiveAfter(ButtonOf(h.window.get(), "cmdMovieSpeedCalc"),
                                                     &frmMovieDurationCalculator::Instance);
                            ASSERT_NE(calc, nullptr);
                            Click(calc->cmdMinuteUp);  // 0:02:40 for a movie of 100 s
                            Click(calc->cmdApply);
                            EXPECT_EQ(h.window->sldTempo->value(), -38);
                          }},
            // The window it opened over is gone: the main window takes the keyboard.
            ClosingWindow{"calculator_over_the_preview_after_the_preview_went",
                          [](ShownMain& h) {
                            auto* preview = ActiveAfter(KeyIn(h.window.get(), Qt::ALT | Qt::Key_S), &frmSnapshot::instance);
                            ASSERT_NE(preview, nullptr);
                            auto* calc = ActiveAfter([&] { h.window->KeyCalcCommand(); }, &frmKeyCalc::Instance);
                            ASSERT_NE(calc, nullptr);
                            preview->close();
                            calc->activateWindow();
                            ASSERT_TRUE(QTest::qWaitForWindowActive(calc));
                            Click(calc->cmdTransposeDown);
                          }})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == Edition::Tunevane ? "Tunevane_" : "Classic_") +
             std::get<1>(info.param).name;
    });

// --- file dialogs ---------------------------------------------------------

// A key press as the user makes it: into the window that has the keyboard.
void Press(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
  QWindow* target = QGuiApplication::focusWindow();
  if (!target) {
    ADD_FAILURE() << "no window has the keyboard for key " << key;
    return;
  }
  QTest::keyClick(target, key, mods);
}

// A main window whose file and folder dialogs are the desktop's own.
struct DesktopDialogs {
  explicit DesktopDialogs(Edition edition) {
    player = new FakeMoviePlayer();
    player->duration = 100;
    window = std::make_unique<frmMain>(edition, platform, player);
    window->Load(QString());
    ShowActive(window.get());
  }
  ~DesktopDialogs() {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t != window.get() && t->isVisible()) t->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  MemorySettingsStore settings;
  RecordingMessages messages;
  QtDialogPresenter dialogs;
  RecordingShell shell;
  QtFolderPicker folders;
  Platform platform{settings, messages, dialogs, shell, folders};
  FakeMoviePlayer* player = nullptr;
  std::unique_ptr<frmMain> window;
};

// While the dialog is open, the main window takes the keyboard, its hotkeys
// and its clicks.
void UseTheMainWindow(frmMain* w) {
  w->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << "the main window cannot be activated";
  const int semi = w->sldPitchSemi->value(), tempo = w->sldTempo->value();
  Press(Qt::Key_Up);
  EXPECT_EQ(w->sldPitchSemi->value(), semi + 1) << "a hotkey of the main window";
  Click(w->button(QStringLiteral("cmdTempo10Up")));
  EXPECT_EQ(w->sldTempo->value(), tempo + 10) << "a click on the main window";
}

// A click on a window's button opens its dialog, modal to that window
// alone: the main window is used meanwhile. Once the dialog is cancelled,
// the window that asked has the keyboard again.
void UseTheMainWindowDuringDialog(frmMain* w, QWidget* window, QWidget* button) {
  DialogMeeter meeter([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->parentWidget(), window);
    UseTheMainWindow(w);
  });
  Click(button);
  EXPECT_EQ(meeter.met, 1);
  EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == window; }));
}

TEST(FileDialogs, SaveAsIsModalToThePreviewOnly) {
  DesktopDialogs d(Edition::Tunevane);
  frmMain* w = d.window.get();
  Press(Qt::Key_S, Qt::AltModifier);
  frmSnapshot* preview = frmSnapshot::instance();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
  UseTheMainWindowDuringDialog(w, preview, preview->cmdSaveAs);
  QFile::remove(modGeneral::snapshotPath);
}

TEST(FileDialogs, FolderPickerIsModalToTheOptionsWindowOnly) {
  DesktopDialogs d(Edition::Classic);
  frmMain* w = d.window.get();
  w->SnapshotFolderCommand();
  frmOptions* options = frmOptions::instance();
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(options));
  const QString folder = modGeneral::snapshotFolder;
  UseTheMainWindowDuringDialog(w, options, options->cmdBrowseGrabOutput);
  EXPECT_EQ(modGeneral::snapshotFolder, folder) << "cancelled";
  // The arrows move between the formats again.
  Click(options->optImageFormat[2]);
  Press(Qt::Key_Right);
  EXPECT_EQ(modGeneral::snapshotFormat, 3);
}

// The main window is free while the preview waits for its dialog, so it may
// be closed then: the dialog and the preview go with it, quietly.
TEST(FileDialogs, ClosingTheMainWindowDuringSaveAs) {
  DesktopDialogs d(Edition::Tunevane);
  frmMain* w = d.window.get();
  Press(Qt::Key_S, Qt::AltModifier);
  QPointer<frmSnapshot> preview = frmSnapshot::instance();
  ASSERT_TRUE(preview);
  const QString shot = modGeneral::snapshotPath;
  DialogMeeter meeter([&](QFileDialog*) { w->close(); });
  Click(preview->cmdSaveAs);
  EXPECT_EQ(meeter.met, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(preview);
  EXPECT_FALSE(w->isVisible());
  QFile::remove(shot);
}

// After a file dialog of the main window closes, the main window has the
// keyboard again: its menu keys and hotkeys work without a click.
TEST(FileDialogs, MainWindowHasTheKeyboardAfterItsDialog) {
  struct Case {
    Edition edition;
    QKeyCombination opens;
  };
  for (const Case c : {Case{Edition::Tunevane, Qt::CTRL | Qt::Key_L}, Case{Edition::Classic, Qt::ALT | Qt::Key_O}}) {
    DesktopDialogs d(c.edition);
    frmMain* w = d.window.get();
    DialogMeeter meeter([](QFileDialog*) {});
    Press(c.opens.key(), c.opens.keyboardModifiers());
    EXPECT_EQ(meeter.met, 1);
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == w; }));
    Press(Qt::Key_Up);
    EXPECT_EQ(w->sldPitchSemi->value(), 1);
    if (c.edition != Edition::Tunevane) continue;
    Press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(frmKeyCalc::Instance() && frmKeyCalc::Instance()->isVisible()) << "Ctrl+T";
  }
}

}  // namespace
