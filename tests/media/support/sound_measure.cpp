/*
 * Measures interleaved stereo float buffers counted in frames, where frame i occupies indices 2i
 * and 2i+1. ToneFrequency, LevelDb and LargestStep read only the left channel; SoundingFrames and
 * LongestQuietRun check both channels. Each ranged function clips first+count to the buffer's
 * frame count, so a count that runs past the end only shortens the range.
 */
#include "media/support/sound_measure.h"

#include <algorithm>
#include <cmath>

namespace media_test {

double ToneFrequency(const std::vector<float>& stereo, int sample_rate, std::size_t first, std::size_t count) {
  const std::size_t frames = stereo.size() / 2;
  const std::size_t end = std::min(frames, first + count);
  float peak = 0.0f;
  for (std::size_t i = first; i < end; ++i) peak = std::max(peak, std::fabs(stereo[i * 2]));
  // Crossings count only after a swing well below zero, so the hiss of a
  // decoder starting up or of silence does not count as a tone.
  const float arm_below = -0.3f * peak;
  // A peak below 1e-3 (about -60 dBFS) is treated as silence and gives 0.
  if (peak < 1e-3f) return 0.0;
  bool armed = false;
  double first_cross = -1.0;
  double last_cross = -1.0;
  int crossings = 0;
  for (std::size_t i = first + 1; i < end; ++i) {
    const float a = stereo[(i - 1) * 2];
    const float b = stereo[i * 2];
    if (b < arm_below) armed = true;
    if (armed && a < 0.0f && b >= 0.0f) {
      // Places the crossing between frames i-1 and i. With a = -0.2 and b = 0.6 it lies a quarter
      // of the way along, at i-1+0.25.
      const double at = static_cast<double>(i - 1) + a / (a - b);  // linear interpolation
      if (first_cross < 0) first_cross = at;
      last_cross = at;
      ++crossings;
      armed = false;
    }
  }
  if (crossings < 2) return 0.0;
  // Counted crossings are one period apart. For example, 441 crossings spanning 44,000 frames at
  // 44100 Hz give 440 * 44100 / 44000 = 441 Hz.
  return (crossings - 1) * sample_rate / (last_cross - first_cross);
}

double LevelDb(const std::vector<float>& stereo, std::size_t first, std::size_t count) {
  const std::size_t frames = stereo.size() / 2;
  const std::size_t end = std::min(frames, first + count);
  double sum = 0.0;
  for (std::size_t i = first; i < end; ++i) sum += static_cast<double>(stereo[i * 2]) * stereo[i * 2];
  // An empty range divides by 1, and the 1e-20 keeps log10 finite, giving -200 dB.
  const double n = static_cast<double>(end > first ? end - first : 1);
  return 10.0 * std::log10(sum / n + 1e-20);
}

std::size_t SoundingFrames(const std::vector<float>& stereo) {
  for (std::size_t i = stereo.size() / 2; i > 0; --i)
    if (std::fabs(stereo[(i - 1) * 2]) > 1e-4f || std::fabs(stereo[(i - 1) * 2 + 1]) > 1e-4f) return i;
  return 0;
}

}  // namespace media_test

namespace media_test {

std::size_t LongestQuietRun(const std::vector<float>& stereo, std::size_t first, std::size_t count,
                            float threshold) {
  const std::size_t end = std::min(stereo.size() / 2, first + count);
  std::size_t longest = 0;
  std::size_t run = 0;
  for (std::size_t i = first; i < end; ++i) {
    const bool quiet = std::fabs(stereo[i * 2]) <= threshold && std::fabs(stereo[i * 2 + 1]) <= threshold;
    // Any frame above the threshold in either channel resets the run to zero.
    run = quiet ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

float LargestStep(const std::vector<float>& stereo, std::size_t first, std::size_t count) {
  float largest = 0.0f;
  const std::size_t frames = stereo.size() / 2;
  // Starts at frame 1 or later so that each step has a left neighbour.
  for (std::size_t i = std::max<std::size_t>(first, 1); i < std::min(frames, first + count); ++i)
    largest = std::max(largest, std::abs(stereo[2 * i] - stereo[2 * (i - 1)]));
  return largest;
}

}  // namespace media_test
