#include "controls/media/rate_resampler.h"

#include <algorithm>
#include <cmath>

namespace media {

void RateResampler::Reset() {
  // One frame of silent history so the first output frame is input frame 0.
  in_.assign(static_cast<std::size_t>(channels_), 0.0f);
  pos_ = 1.0;
}

void RateResampler::Write(const float* interleaved, int frames) {
  if (in_.empty()) Reset();
  in_.insert(in_.end(), interleaved, interleaved + static_cast<std::size_t>(frames) * channels_);
}

double RateResampler::Pending() const {
  const double frames = static_cast<double>(in_.size()) / channels_;
  return std::max(0.0, frames - pos_);
}

int RateResampler::Read(float* out, int frames) {
  if (in_.empty()) Reset();
  const long available = static_cast<long>(in_.size()) / channels_;
  int produced = 0;
  // Needs frames i-1 .. i+2 around the read position.
  while (produced < frames) {
    const long i = static_cast<long>(pos_);
    if (i + 2 >= available) break;
    const float t = static_cast<float>(pos_ - static_cast<double>(i));
    for (int c = 0; c < channels_; ++c) {
      const float xm1 = in_[static_cast<std::size_t>((i - 1) * channels_ + c)];
      const float x0 = in_[static_cast<std::size_t>(i * channels_ + c)];
      const float x1 = in_[static_cast<std::size_t>((i + 1) * channels_ + c)];
      const float x2 = in_[static_cast<std::size_t>((i + 2) * channels_ + c)];
      const float c1 = 0.5f * (x1 - xm1);
      const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
      const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
      out[produced * channels_ + c] = ((c3 * t + c2) * t + c1) * t + x0;
    }
    ++produced;
    pos_ += rate_;
  }
  // Drop what no later read needs (keep one frame of history).
  const long keep_from = std::max(0L, static_cast<long>(pos_) - 1);
  if (keep_from > 0) {
    const long drop = std::min(keep_from, available);
    in_.erase(in_.begin(), in_.begin() + drop * channels_);
    pos_ -= static_cast<double>(drop);
  }
  return produced;
}

}  // namespace media
