#pragma once

// Playback rate by resampling: consumes `rate` input frames per output frame,
// so speed and pitch move together (0.5 = half speed, an octave down). The
// step may change between calls; the read phase carries over, so a change is
// heard without a click.
//
// Windowed-sinc interpolation from a table of filter phases. Above rate 1 the
// filter's cutoff follows the new Nyquist frequency, so what would otherwise
// fold back into the audible band (cymbals, sibilants) is filtered away. At
// rate 1 the output is the input, sample for sample.
//
// Each input frame may carry a time (the media time it holds); each output
// frame then carries the time at its read position. The filter is centred
// on that position, so this is the time of what is heard, with no delay to
// add for the filter.

#include <memory>
#include <vector>

namespace media {

class RateResampler {
 public:
  explicit RateResampler(int channels);

  void SetRate(double rate);
  // Builds the filter for `rate` ahead of time, on the caller's thread, so the
  // audio thread's SetRate only looks it up. Safe from any thread.
  static void Prepare(double rate);
  void Reset();
  // `times` (one per frame) may be null when nobody asks for times.
  void Write(const float* interleaved, int frames, const double* times = nullptr);
  // Produces up to `frames` output frames; fewer when more input is needed.
  // `times`, when not null, receives the time of each output frame.
  int Read(float* interleaved, int frames, double* times = nullptr);

  static constexpr int kHalfTaps = 24;  // input frames used on each side of the read position

 private:
  using Filter = std::vector<float>;  // (kPhases + 1) rows of 2 * kHalfTaps taps
  static std::shared_ptr<const Filter> FilterFor(double cutoff);

  const int channels_;
  double rate_ = 1.0;
  double cutoff_ = 0.0;  // of the filter, as a share of the input's Nyquist frequency
  std::shared_ptr<const Filter> filter_;
  std::vector<float> in_;     // interleaved input, oldest first
  std::vector<double> times_; // one per frame of in_
  double pos_ = 0.0;          // read position in frames within in_
};

}  // namespace media
