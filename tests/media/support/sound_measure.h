#pragma once

// Measurements on interleaved stereo float sound, as the player renders it.

#include <cstddef>
#include <vector>

namespace media_test {

// Frequency of a steady tone in the left channel over [first, first+count)
// frames, from the spacing of its rising zero crossings. 0 when silent.
double ToneFrequency(const std::vector<float>& stereo, int sample_rate, std::size_t first, std::size_t count);

// Level of the left channel over [first, first+count) frames in dB (RMS,
// full-scale sine = -3 dB).
double LevelDb(const std::vector<float>& stereo, std::size_t first, std::size_t count);

// Largest change between two neighbouring frames of the left channel over
// [first, first+count): a click shows up as a step far above the tone's own.
float LargestStep(const std::vector<float>& stereo, std::size_t first, std::size_t count);

// Number of frames from the start to the last frame that is not silent.
std::size_t SoundingFrames(const std::vector<float>& stereo);

}  // namespace media_test

namespace media_test {

// Longest run of frames (in [first, first+count)) where both channels stay
// within +-threshold: a dropout shows up as a long run.
std::size_t LongestQuietRun(const std::vector<float>& stereo, std::size_t first, std::size_t count,
                            float threshold = 1e-3f);

}  // namespace media_test
