#pragma once

#include <gtest/gtest.h>

#include <memory>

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
  FakePlatform fake;
  FakeMoviePlayer* player = nullptr;  // owned by the window
  std::unique_ptr<frmMain> window;
};
