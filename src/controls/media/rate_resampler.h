#pragma once

// Playback rate by resampling: consumes `rate` input frames per output frame,
// so speed and pitch move together (0.5 = half speed, an octave down). The
// step may change between calls; the read phase carries over, so a change is
// heard without a click. Cubic (4-point Hermite) interpolation.

#include <vector>

namespace media {

class RateResampler {
 public:
  explicit RateResampler(int channels) : channels_(channels) {}

  void SetRate(double rate) { rate_ = rate; }
  void Reset();
  void Write(const float* interleaved, int frames);
  // Produces up to `frames` output frames; fewer when more input is needed.
  int Read(float* interleaved, int frames);
  // Input frames written but not yet consumed.
  double Pending() const;

 private:
  const int channels_;
  double rate_ = 1.0;
  std::vector<float> in_;  // interleaved input, oldest first
  double pos_ = 1.0;       // read position in frames within in_; in_[pos-1] is history
};

}  // namespace media
