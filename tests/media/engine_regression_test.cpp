// The inputs the engine fuzzer found (fuzz/engine_regressions) and its seeds
// (the damaged files), replayed through the fuzzer's own workout in every
// test build: open from memory, play at a drawn tempo, pitch and rate, seek,
// jump back, write a still, play to the end. Each must get through without
// a fault, a crash or a sanitizer report, and leave the player closed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine_workout.h"
#include "media/support/damaged_media.h"
#include "media/support/media_clips.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Replay(const std::vector<fs::path>& inputs) {
  media::Player player(media::AudioOutput::Pulled);
  const std::string still = media_test::ClipDir() + "/regression.still";
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::vector<std::uint8_t> bytes = Bytes(input);
    EXPECT_EQ(engine_fuzz::Workout(player, bytes.data(), bytes.size(), still).fault, "");
    EXPECT_FALSE(player.IsOpen());
  }
}

TEST(EngineRegression, InputsTheFuzzerFoundGetThrough) {
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& entry : fs::directory_iterator(TUNEVANE_ENGINE_REGRESSIONS))
    if (entry.is_regular_file() && entry.path().filename() != "README.md") inputs.push_back(entry.path());
  Replay(inputs);
}

TEST(EngineRegression, TheSeedsGetThrough) {
  const fs::path seeds = fs::path(media_test::DamagedFile("sound-12ms.wav")).parent_path();
  ASSERT_FALSE(seeds.empty());
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& entry : fs::directory_iterator(seeds)) inputs.push_back(entry.path());
  ASSERT_GE(inputs.size(), 10u);
  Replay(inputs);
}

}  // namespace
