#pragma once

// What the engine's fuzz target does with each input, and what the engine
// regression test does with each input the fuzzer kept: the bytes are a
// media file held in memory. They are opened, and about a second of them is
// played as a sound card pulls it, with its pictures, at a tempo, pitch and
// rate drawn from the bytes; then a seek, a jump back as loop play makes, a
// still of the picture shown, and a play of the last moments, which must
// reach the end.

#include <cstddef>
#include <cstdint>
#include <string>

#include "controls/media/player.h"

namespace engine_fuzz {

struct Outcome {
  bool opened = false;
  std::string fault;  // what went wrong; empty when nothing did
};

// `player` pulls its sound (AudioOutput::Pulled); it is left closed. The
// still goes to still_path.
Outcome Workout(media::Player& player, const std::uint8_t* data, std::size_t size, const std::string& still_path);

}  // namespace engine_fuzz
