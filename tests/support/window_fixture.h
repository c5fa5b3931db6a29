#pragma once

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

// A main window of either edition on the real engine in real time (SDL's
// sound output: its silent dummy driver under test), after its load step
// with no file. Every position report is kept with what the window and the
// picture showed once the window had handled it. Show it with ShowActive
// before pressing keys.
struct RealTimeWindow {
  struct Report {
    double position;
    QString file;      // the player's MediaFile
    QString label;     // lblPreviewTime
    int slider;        // sldPosition
    double picture;    // media time of the picture shown; NaN without one
    int width;         // of the decoded frame shown; 0 without one
  };

  explicit RealTimeWindow(Edition edition = Edition::Tunevane)
      : player(new MoviePlayer(nullptr, MoviePlayer::AudioOutput::Device)),
        window(std::make_unique<frmMain>(edition, fake.platform, player)) {
    window->Load(QString());
    // Connected after the window's own handler, so this sees its work.
    QObject::connect(player, &MoviePlayerBase::PositionChanged, [this](double position, const QString&) {
      const media::VideoFramePtr shown = player->ShownPicture();
      reports.push_back({position, player->MediaFile(), window->lblPreviewTime->text(), window->sldPosition->value(),
                         shown ? shown->time : std::nan(""), shown && shown->source ? shown->source->width : 0});
    });
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(window->windowHandle(), key, mods); }
  // Waits (generously) until a report after the first `from` satisfies `ok`.
  std::optional<Report> WaitForReport(std::size_t from, const std::function<bool(const Report&)>& ok,
                                      int timeout_ms = 20000) {
    std::optional<Report> found;
    (void)QTest::qWaitFor(
        [&] {
          for (std::size_t i = from; i < reports.size() && !found; ++i)
            if (ok(reports[i])) found = reports[i];
          return found.has_value();
        },
        timeout_ms);
    return found;
  }

  FakePlatform fake;
  MoviePlayer* player;  // owned by the window
  std::unique_ptr<frmMain> window;
  std::vector<Report> reports;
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
