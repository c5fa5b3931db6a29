#include "engine_workout.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "controls/media/still_writer.h"

namespace engine_fuzz {
namespace {

constexpr int kChunk = 1024;  // frames, as a sound card asks for them
// Whole seconds of any time the window shows must fit 32 bits.
constexpr double kLongest = 2147483647.0;
// Far more than the last moments of any file take to play.
constexpr auto kEndWithin = std::chrono::seconds(10);

// The same bytes always draw the same settings.
std::uint64_t Mix(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 1469598103934665603ULL ^ size;
  for (std::size_t i = 0; i < size && i < 256; ++i) hash = (hash ^ data[i]) * 1099511628211ULL;
  for (std::size_t i = size > 256 ? size - 64 : size; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ULL;
  return hash;
}

class Session {
 public:
  explicit Session(media::Player& player) : player_(player), buffer_(static_cast<std::size_t>(kChunk) * 2) {}

  // Pulls about `seconds` of sound as a sound card would, showing pictures
  // as they fall due; stops early at the end, or when the sound has ended
  // or starves.
  void Play(double seconds) {
    const long frames = static_cast<long>(seconds * player_.SampleRate());
    for (long pulled = 0; pulled < frames && Playing(); pulled += kChunk)
      if (Step() == 0 && player_.HasAudio()) break;
  }

  // Plays the last 0.3 s (at the speed set: at 2 % speed the last 6 ms of
  // media): a player that stays Playing for ever after its media ran out is
  // what this finds.
  void PlayToTheEnd() {
    player_.Seek(std::max(0.0, player_.Duration() - 0.3 * player_.Speed()));
    if (!Playing()) player_.Play();
    const auto deadline = std::chrono::steady_clock::now() + kEndWithin;
    while (Playing()) {
      if (std::chrono::steady_clock::now() > deadline) return Fail("still playing at the end");
      // Pictures after the sound's end come by the clock.
      if (Step() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  void Fail(const char* what) {
    if (fault_.empty()) fault_ = what;
  }
  const std::string& Fault() const { return fault_; }

 private:
  bool Playing() const { return player_.State() == media::PlayState::Playing; }

  int Step() {
    player_.WaitForPictures(std::chrono::milliseconds(50));
    const int got = player_.PullAudio(buffer_.data(), kChunk);
    player_.Tick();
    for (int i = 0; i < got * 2; ++i)
      if (!std::isfinite(buffer_[static_cast<std::size_t>(i)])) Fail("a sample that is not a number was played");
    const double position = player_.Position();
    if (!(position >= 0.0 && position <= player_.Duration())) Fail("the position left the media");
    return got;
  }

  media::Player& player_;
  std::vector<float> buffer_;
  std::string fault_;
};

}  // namespace

Outcome Workout(media::Player& player, const std::uint8_t* data, std::size_t size, const std::string& still_path) {
  const std::uint64_t h = Mix(data, size);
  // The name's extension is a hint some formats are found by.
  static const char* const kNames[] = {"input",     "input.mp4", "input.avi", "input.mpg",
                                       "input.wav", "input.mkv", "input.mp3", "input.ts"};
  media::MediaInput input{kNames[h % 8], std::vector<std::uint8_t>(data, data + size)};
  Outcome outcome;
  if (!player.Open(input)) return outcome;
  outcome.opened = true;
  Session session(player);
  const double duration = player.Duration();
  if (!(duration > 0.0 && duration <= kLongest)) session.Fail("a length that cannot be shown");
  player.SetTempo(static_cast<int>((h >> 3) % 161) - 80);
  player.SetPitch(static_cast<int>((h >> 11) % 25) - 12);
  player.SetRate(0.1 + static_cast<double>((h >> 16) % 19) * 0.1);
  player.SetPictureArea((h >> 21) % 2 ? 160 : 0, (h >> 21) % 2 ? 120 : 0);

  player.Play();
  session.Play(1.0);
  player.Seek(duration * static_cast<double>((h >> 22) % 101) / 100.0);
  if (player.State() != media::PlayState::Playing) player.Play();
  session.Play(0.25);
  // Loop play's jump back to the loop's begin, made while playing.
  player.Seek(duration * static_cast<double>((h >> 29) % 101) / 200.0);
  session.Play(0.25);

  player.Pause();
  player.WaitForPictures(std::chrono::milliseconds(200));
  player.Tick();
  if (const media::VideoFramePtr picture = player.Picture()) {
    const media::FullPicture whole = media::ConvertFullPicture(*picture, AV_PIX_FMT_RGB24);
    if (whole.pixels)
      media::WriteStill(still_path, static_cast<media::StillFormat>((h >> 36) % 5), whole.pixels.Data(),
                        whole.size.width, whole.size.height, whole.stride);
  }

  session.PlayToTheEnd();
  player.Close();
  outcome.fault = session.Fault();
  return outcome;
}

}  // namespace engine_fuzz
