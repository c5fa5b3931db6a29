#pragma once

// Drives a MoviePlayer built with AudioOutput::Pulled: pulls its sound in
// chunks (deterministic, faster than real time) and waits for pictures.

#include <vector>

#include "controls/movie_player.h"

namespace media_test {

inline constexpr int kPullChunk = 1024;

// Pulls `seconds` of output (or less when the sound ends first).
std::vector<float> PullSeconds(MoviePlayer& player, double seconds);
// Pulls until the player stops at the end (bounded by max_seconds of output).
std::vector<float> PullToEnd(MoviePlayer& player, double max_seconds = 60.0);
// Processes events until the picture for the current position is shown.
bool WaitForPicture(MoviePlayer& player, int timeout_ms = 5000);
// Whether an image holds light pixels: the reason a file cannot be played is
// written in light text on the black picture area.
bool HasBrightPixels(const QImage& image);

}  // namespace media_test
