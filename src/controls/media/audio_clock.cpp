#include "controls/media/audio_clock.h"

#include <algorithm>
#include <cmath>

namespace media {
namespace {

// Frames remembered: far more than any sound card holds ahead (SDL's buffers
// are a few thousand frames).
constexpr long kRingFrames = 1L << 15;

}  // namespace

AudioClock::AudioClock(int sample_rate)
    : sample_rate_(sample_rate), times_(kRingFrames, 0.0), serials_(kRingFrames, -1) {}

void AudioClock::Rendered(std::chrono::steady_clock::time_point at, int serial, const double* times, int frames,
                          int sound_end) {
  std::lock_guard lock(mu_);
  for (int i = 0; i < frames; ++i) {
    const long slot = (next_ + i) % kRingFrames;
    times_[slot] = times[i];
    serials_[slot] = serial;
  }
  if (sound_end >= 0) {
    end_serial_ = serial;
    end_frame_ = next_ + sound_end;
  }
  last_call_first_ = next_;
  last_call_frames_ = frames;
  last_call_at_ = at;
  next_ += frames;
}

AudioClock::Heard AudioClock::FrameLocked(long index) const {
  Heard heard;
  if (next_ == 0) return heard;
  index = std::clamp(index, std::max(0L, next_ - kRingFrames), next_ - 1);
  const long slot = index % kRingFrames;
  heard.serial = serials_[slot];
  heard.time = times_[slot];
  heard.done = heard.serial == end_serial_ && index >= end_frame_;
  return heard;
}

AudioClock::Heard AudioClock::At(std::chrono::steady_clock::time_point now, int latency) const {
  std::lock_guard lock(mu_);
  // When it asked, the sink was about to play the frame `latency` before the
  // ones it got; since then it has played on in real time, but never beyond
  // what it was given, however late its next request comes.
  const double since = std::chrono::duration<double>(now - last_call_at_).count();
  const long played = static_cast<long>(std::floor(std::max(0.0, since) * sample_rate_));
  const long index = std::min(last_call_first_ - latency + played, last_call_first_ + last_call_frames_ - 1);
  return FrameLocked(index);
}

AudioClock::Heard AudioClock::Last() const {
  std::lock_guard lock(mu_);
  return FrameLocked(next_ - 1);
}

}  // namespace media
