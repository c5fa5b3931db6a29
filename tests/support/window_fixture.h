#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "player/frm_main.h"
#include "support/fake_movie_player.h"
#include "support/fake_platform.h"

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
