// The rate resampler on its own: transparent at rate 1, no aliasing above it,
// level and pitch kept in the audible band.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/media/rate_resampler.h"
#include "media/support/sound_measure.h"

namespace {

// One second of tone is kRate frames; both the tone generator and the frequency and level
// measurements use this rate.
constexpr int kRate = 44100;

// Interleaved two-channel samples with the same value in both channels, so frames = 4000 gives
// 8000 floats.
std::vector<float> Tone(double hz, int frames, float amplitude = 0.5f) {
  std::vector<float> s(2 * static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
    s[2 * i] = s[2 * i + 1] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / kRate));
  return s;
}

// Writes all input in one call, then reads once into room for twice the input plus 64 floats,
// enough for rate 0.5, which roughly doubles the frame count. The output is trimmed to the frames
// actually read.
std::vector<float> Resample(const std::vector<float>& in, double rate) {
  media::RateResampler r(2);
  r.SetRate(rate);
  r.Write(in.data(), static_cast<int>(in.size() / 2));
  std::vector<float> out(in.size() * 2 + 64);
  const int got = r.Read(out.data(), static_cast<int>(out.size() / 2));
  out.resize(2 * static_cast<std::size_t>(got));
  return out;
}

// At least 3900 of the 4000 frames must come out, and each must match the input exactly, so rate 1
// passes samples through without interpolation.
TEST(RateResampler, RateOneIsTheInputSampleForSample) {
  const std::vector<float> in = Tone(997, 4000);
  const std::vector<float> out = Resample(in, 1.0);
  ASSERT_GE(out.size(), 2u * 3900);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], in[i]) << i;
}

// Expected out_hz is hz times rate, e.g. 3000 Hz at 1.5 gives 4500 Hz.
struct ToneCase {
  const char* name;
  double rate, hz;
  bool filtered;   // the tone lies above the new Nyquist frequency
  double out_hz;   // expected frequency heard (unfiltered tones)
};

class RateTone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(RateTone, KeepsTheBandAndDropsWhatWouldFoldBack) {
  const ToneCase& c = GetParam();
  const std::vector<float> in = Tone(c.hz, kRate);
  const std::vector<float> out = Resample(in, c.rate);
  const std::size_t frames = out.size() / 2;
  ASSERT_GT(frames, 4000u);
  // Measures from frame 1000 and stops 1000 frames before the end, keeping the resampler's
  // start-up and tail out of the comparison.
  const double before = media_test::LevelDb(in, 1000, kRate - 2000);
  const double after = media_test::LevelDb(out, 1000, frames - 2000);
  if (c.filtered) {
    // A filtered tone must come out at least 40 dB below its input level.
    EXPECT_LT(after - before, -40.0) << "what would fold back is filtered away";
  } else {
    EXPECT_NEAR(after - before, 0.0, 0.5) << "the level in the band is kept";
    // The tolerance is 0.5 % of the expected pitch, e.g. ±9.5 Hz around 1900 Hz.
    EXPECT_NEAR(media_test::ToneFrequency(out, kRate, 1000, frames - 2000), c.out_hz, c.out_hz * 0.005);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RateTone,
    ::testing::Values(ToneCase{"half_speed_1k", 0.5, 1000, false, 500},
                      ToneCase{"rate_1_5_at_3k", 1.5, 3000, false, 4500},
                      ToneCase{"rate_1_9_at_1k", 1.9, 1000, false, 1900},
                      // 15 kHz at 1.9 would sound at 28.5 kHz, folded back to 15.6 kHz: filtered instead.
                      ToneCase{"rate_1_9_at_15k", 1.9, 15000, true, 0},
                      ToneCase{"rate_1_2_at_19k", 1.2, 19000, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads 10000 frames, changes the rate to 1.3 and appends the next read right after, so the window
// from frame 9000 spans the switch. Its largest step may be at most 1.5 times the largest step in
// the steady stretch before it.
TEST(RateResampler, ARateChangeMidStreamDoesNotClick) {
  const std::vector<float> in = Tone(440, kRate);
  media::RateResampler r(2);
  r.Write(in.data(), kRate);
  std::vector<float> out(2 * 30000);
  int got = r.Read(out.data(), 10000);
  r.SetRate(1.3);
  got += r.Read(out.data() + 2 * got, 10000);
  out.resize(2 * static_cast<std::size_t>(got));
  const float steady = media_test::LargestStep(out, 2000, 4000);
  EXPECT_LT(media_test::LargestStep(out, 9000, 2000), 1.5f * steady);
}

}  // namespace
