#pragma once

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "controls/movie_player.h"
#include "player/frm_main.h"
#include "support/fake_movie_player.h"
#include "support/fake_platform.h"

// A list of recorded player calls, written as text lines.
inline QStringList Q(std::initializer_list<const char*> lines) {
  QStringList out;
  for (const char* l : lines) out << QString::fromUtf8(l);
  return out;
}

// A main window of either edition wired to a recording player and scripted
// platform services.
struct WindowHarness {
  explicit WindowHarness(Edition edition = Edition::Tunevane) {
    player = new FakeMoviePlayer();
    window = std::make_unique<frmMain>(edition, fake.platform, player);
  }
  // Opens path through the open command and its dialog; the player gives it
  // duration (0: a file it cannot open).
  void OpenVideo(const QString& path, double duration) {
    player->durations[path] = duration;
    fake.dialogs.answers.push_back(path);
    window->OpenCommand();
  }
  FakePlatform fake;
  FakeMoviePlayer* player = nullptr;  // owned by the window
  std::unique_ptr<frmMain> window;
};

// A main window of either edition on the real engine, its sound pulled by
// the test (media_test::PullSeconds), after its load step with commandLine.
struct RealEngineWindow {
  explicit RealEngineWindow(const QString& commandLine, Edition edition = Edition::Tunevane)
      : player(new MoviePlayer(nullptr, MoviePlayer::AudioOutput::Pulled)),
        window(std::make_unique<frmMain>(edition, fake.platform, player)) {
    window->Load(commandLine);
  }
  FakePlatform fake;
  MoviePlayer* player;  // owned by the window
  std::unique_ptr<frmMain> window;
};

// Shows a window and waits until it is the active one.
inline void ShowActive(QWidget* w) {
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Closes every shown window but `keep` (the calculators, snapshot and
// dialog windows a test opened from it).
inline void CloseOtherWindows(const QWidget* keep) {
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t != keep && t->isVisible()) t->close();
}

// A main window after its load step with no command line, so Tunevane's
// menu is built.
struct LoadedWindow : WindowHarness {
  explicit LoadedWindow(Edition edition = Edition::Tunevane) : WindowHarness(edition) { window->Load(QString()); }
};

// A loaded main window shown as the active one; the windows the test opened
// from it close when it goes.
struct ShownWindow : LoadedWindow {
  explicit ShownWindow(Edition edition = Edition::Tunevane) : LoadedWindow(edition) { ShowActive(window.get()); }
  ~ShownWindow() { CloseOtherWindows(window.get()); }
};
