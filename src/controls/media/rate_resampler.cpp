#include "controls/media/rate_resampler.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace media {
namespace {

constexpr int kTaps = 2 * RateResampler::kHalfTaps;
constexpr int kPhases = 256;
constexpr double kBeta = 7.0;  // Kaiser window: about 70 dB of stop band
constexpr double kPi = 3.14159265358979323846;

double BesselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
    if (term < sum * 1e-12) break;
  }
  return sum;
}

// Below the new Nyquist frequency with room for the filter's transition
// band; what still folds over lands above 20 kHz.
double CutoffFor(double rate) { return rate > 1.0 ? 0.92 / rate : 1.0; }

}  // namespace

RateResampler::RateResampler(int channels) : channels_(channels) {
  SetRate(1.0);
  Reset();
}

void RateResampler::SetRate(double rate) {
  rate_ = rate;
  const double cutoff = CutoffFor(rate);
  if (cutoff == cutoff_) return;
  cutoff_ = cutoff;
  filter_ = FilterFor(cutoff);
}

void RateResampler::Prepare(double rate) { FilterFor(CutoffFor(rate)); }

std::shared_ptr<const RateResampler::Filter> RateResampler::FilterFor(double cutoff) {
  // One filter per cutoff for the whole run: there are only as many as rate
  // steps, and a lookup costs the audio thread nothing worth measuring.
  static std::mutex mu;
  static std::map<double, std::shared_ptr<const Filter>> cache;
  {
    std::lock_guard lock(mu);
    if (auto it = cache.find(cutoff); it != cache.end()) return it->second;
  }
  auto table = std::make_shared<Filter>(static_cast<std::size_t>(kPhases + 1) * kTaps, 0.0f);
  const double i0beta = BesselI0(kBeta);
  for (int p = 0; p <= kPhases; ++p) {
    const double t = static_cast<double>(p) / kPhases;
    float* row = &(*table)[static_cast<std::size_t>(p) * kTaps];
    double sum = 0.0;
    for (int k = 0; k < kTaps; ++k) {
      // Tap k weighs input frame i - kHalfTaps + 1 + k for a read at i + t.
      const double x = (k - kHalfTaps + 1) - t;
      const double arg = cutoff * x;
      const double sinc = std::abs(arg) < 1e-12 ? 1.0 : std::sin(kPi * arg) / (kPi * arg);
      const double r = x / kHalfTaps;
      const double window = std::abs(r) >= 1.0 ? 0.0 : BesselI0(kBeta * std::sqrt(1.0 - r * r)) / i0beta;
      const double h = cutoff * sinc * window;
      row[k] = static_cast<float>(h);
      sum += h;
    }
    // Unity gain at every phase, so a steady level never wobbles with the phase.
    for (int k = 0; k < kTaps; ++k) row[k] = static_cast<float>(row[k] / sum);
  }
  std::lock_guard lock(mu);
  return cache.emplace(cutoff, std::move(table)).first->second;
}

void RateResampler::Reset() {
  // Silent history, so the first output frame is input frame 0.
  in_.assign(static_cast<std::size_t>(kHalfTaps - 1) * channels_, 0.0f);
  times_.assign(static_cast<std::size_t>(kHalfTaps - 1), 0.0);
  pos_ = kHalfTaps - 1;
}

void RateResampler::Write(const float* interleaved, int frames, const double* times) {
  in_.insert(in_.end(), interleaved, interleaved + static_cast<std::size_t>(frames) * channels_);
  if (times)
    times_.insert(times_.end(), times, times + frames);
  else
    times_.resize(times_.size() + static_cast<std::size_t>(frames), 0.0);
}

int RateResampler::Read(float* out, int frames, double* times) {
  const long available = static_cast<long>(in_.size()) / channels_;
  int produced = 0;
  while (produced < frames) {
    const long i = static_cast<long>(pos_);
    if (i + kHalfTaps >= available) break;
    const double t = pos_ - static_cast<double>(i);
    float* frame = out + static_cast<std::size_t>(produced) * channels_;
    const float* first = &in_[static_cast<std::size_t>(i - kHalfTaps + 1) * channels_];
    if (t == 0.0 && cutoff_ == 1.0) {
      // On a sample at full bandwidth the filter is the identity.
      const float* at = first + static_cast<std::size_t>(kHalfTaps - 1) * channels_;
      std::copy(at, at + channels_, frame);
    } else {
      const double where = t * kPhases;
      const int p = std::min(static_cast<int>(where), kPhases - 1);
      const float mix = static_cast<float>(where - p);
      const float* a = &(*filter_)[static_cast<std::size_t>(p) * kTaps];
      const float* b = a + kTaps;
      for (int c = 0; c < channels_; ++c) {
        float acc = 0.0f;
        for (int k = 0; k < kTaps; ++k) acc += (a[k] + mix * (b[k] - a[k])) * first[k * channels_ + c];
        frame[c] = acc;
      }
    }
    if (times) {
      // The history before the first input never lies under a read position.
      const double at = times_[static_cast<std::size_t>(i)];
      times[produced] = t == 0.0 ? at : at + t * (times_[static_cast<std::size_t>(i) + 1] - at);
    }
    ++produced;
    pos_ += rate_;
  }
  // Drop what no later read needs, keeping the filter's history.
  const long keep_from = std::max(0L, static_cast<long>(pos_) - (kHalfTaps - 1));
  if (keep_from > 0) {
    const long drop = std::min(keep_from, available);
    in_.erase(in_.begin(), in_.begin() + drop * channels_);
    times_.erase(times_.begin(), times_.begin() + drop);
    pos_ -= static_cast<double>(drop);
  }
  return produced;
}

}  // namespace media
