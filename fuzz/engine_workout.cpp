#include "engine_workout.h"

#include <chrono>
#include <vector>

#include "controls/media/still_writer.h"

namespace engine_fuzz {
namespace {

constexpr int kChunk = 1024;  // frames, as a sound card asks for them

// The same bytes always draw the same settings.
std::uint64_t Mix(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 1469598103934665603ULL ^ size;
  for (std::size_t i = 0; i < size && i < 256; ++i) hash = (hash ^ data[i]) * 1099511628211ULL;
  for (std::size_t i = size > 256 ? size - 64 : size; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ULL;
  return hash;
}

// Pulls about `seconds` of sound as a sound card would, showing pictures as
// they fall due; stops early at the end, or when the sound has ended or
// starves.
void Play(media::Player& player, double seconds) {
  std::vector<float> buffer(static_cast<std::size_t>(kChunk) * 2);
  const long frames = static_cast<long>(seconds * player.SampleRate());
  for (long pulled = 0; pulled < frames && player.State() == media::PlayState::Playing; pulled += kChunk) {
    player.WaitForPictures(std::chrono::milliseconds(50));
    const int got = player.PullAudio(buffer.data(), kChunk);
    player.Tick();
    if (got == 0 && player.HasAudio()) break;
  }
}

}  // namespace

bool Workout(media::Player& player, const std::uint8_t* data, std::size_t size, const std::string& still_path) {
  const std::uint64_t h = Mix(data, size);
  // The name's extension is a hint some formats are found by.
  static const char* const kNames[] = {"input",     "input.mp4", "input.avi", "input.mpg",
                                       "input.wav", "input.mkv", "input.mp3", "input.ts"};
  media::MediaInput input{kNames[h % 8], std::vector<std::uint8_t>(data, data + size)};
  if (!player.Open(input)) return false;
  player.SetTempo(static_cast<int>((h >> 3) % 161) - 80);
  player.SetPitch(static_cast<int>((h >> 11) % 25) - 12);
  player.SetRate(0.1 + static_cast<double>((h >> 16) % 19) * 0.1);
  player.SetPictureArea((h >> 21) % 2 ? 160 : 0, (h >> 21) % 2 ? 120 : 0);

  player.Play();
  Play(player, 1.0);
  const double duration = player.Duration();
  player.Seek(duration * static_cast<double>((h >> 22) % 101) / 100.0);
  if (player.State() != media::PlayState::Playing) player.Play();
  Play(player, 0.25);
  // Loop play's jump back to the loop's begin, made while playing.
  player.Seek(duration * static_cast<double>((h >> 29) % 101) / 200.0);
  Play(player, 0.25);

  player.Pause();
  player.WaitForPictures(std::chrono::milliseconds(200));
  player.Tick();
  if (const media::VideoFramePtr picture = player.Picture()) {
    const media::FullPicture whole = media::ConvertFullPicture(*picture, AV_PIX_FMT_RGB24);
    if (whole.pixels)
      media::WriteStill(still_path, static_cast<media::StillFormat>((h >> 36) % 5), whole.pixels.Data(),
                        whole.size.width, whole.size.height, whole.stride);
  }
  player.Close();
  return true;
}

}  // namespace engine_fuzz
