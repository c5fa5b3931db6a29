// Fuzz target for the media engine: whatever bytes a file holds, opening
// them, playing, seeking, jumping back and writing a still must end in time
// and within bounded memory, without a crash or a sanitizer report, and
// playing from just before the end must reach it (see engine_workout.h). The
// bytes are read from memory: nothing of the engine needs them on disk.
//
// FFmpeg itself is not instrumented, so its faults show only as crashes,
// hangs (-timeout) and memory use (-rss_limit_mb, -malloc_limit_mb).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine_workout.h"

namespace {

media::Player* player = nullptr;
std::string still;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // One player for the whole run: each input is opened where the last was.
  player = new media::Player(media::AudioOutput::Pulled);
  still = (std::filesystem::temp_directory_path() / ("engine-fuzz-" + std::to_string(::getpid()) + ".still"))
              .string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine_fuzz::Outcome outcome = engine_fuzz::Workout(*player, data, size, still);
  if (!outcome.fault.empty()) {
    std::fprintf(stderr, "engine_fuzz: %s\n", outcome.fault.c_str());
    std::abort();
  }
  return 0;
}
