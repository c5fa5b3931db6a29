#include "controls/media/frame_stamper.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/media/audio_decoder.h"
#include "controls/media/stage_costs.h"

namespace media {
namespace {

// The ramp's step per input frame: so small that the second stretcher's
// correlation search sees only the constant beside it, while a float still
// tells frames apart hours into a segment.
constexpr double kRampStep = 1e-11;

}  // namespace

std::unique_ptr<soundtouch::SoundTouch> MakeStretcher(int sample_rate) {
  auto stretch = std::make_unique<soundtouch::SoundTouch>();
  stretch->setSampleRate(static_cast<unsigned>(sample_rate));
  stretch->setChannels(kOutputChannels);
  stretch->setRateChange(0);
  return stretch;
}

FrameStamper::FrameStamper(int sample_rate) : sample_rate_(sample_rate), stretch_(MakeStretcher(sample_rate)) {
  // Over a constant every position correlates alike, so the quick search
  // lands within a frame of where the full one would, for a fraction of the
  // work.
  stretch_->setSetting(SETTING_USE_QUICKSEEK, 1);
  crossfade_frames_ = sample_rate / 125;  // SoundTouch's own cross-fade, until one is seen
}

FrameStamper::~FrameStamper() = default;

void FrameStamper::SetTempo(int percent) { stretch_->setTempoChange(percent); }

void FrameStamper::SetPitch(int semitones) { stretch_->setPitchSemiTones(semitones); }

void FrameStamper::Reset(double start) {
  stretch_->clear();
  segment_start_ = start;
  newest_ = start;
  previous_time_ = run_from_ = start;
  previous_step_ = 0.0;
  run_frames_ = 0;
  in_crossfade_ = false;
  fed_ = 0;
}

void FrameStamper::Feed(int frames) {
  ramp_.resize(static_cast<std::size_t>(frames) * kOutputChannels);
  for (int i = 0; i < frames; ++i) {
    ramp_[static_cast<std::size_t>(i) * 2] = 1.0f;
    ramp_[static_cast<std::size_t>(i) * 2 + 1] = static_cast<float>(kRampStep * static_cast<double>(fed_ + i));
  }
  Timed(Stage::SoundClock, [&] { stretch_->putSamples(ramp_.data(), static_cast<unsigned>(frames)); });
  fed_ += frames;
}

void FrameStamper::Flush() { stretch_->flush(); }

const double* FrameStamper::Take(int frames) {
  const auto got = static_cast<unsigned>(frames);
  ramp_.resize(static_cast<std::size_t>(got) * kOutputChannels);
  const unsigned marked = Timed(Stage::SoundClock, [&] { return stretch_->receiveSamples(ramp_.data(), got); });
  times_.resize(got);
  for (unsigned i = 0; i < got; ++i) {
    const float level = ramp_[static_cast<std::size_t>(i) * 2];
    // The ramp's level is the constant's: both went through the same
    // filters and fades. Where the stretcher pads its end with silence
    // there is no time to read.
    times_[i] = i < marked && level > 0.5f
                    ? segment_start_ + ramp_[static_cast<std::size_t>(i) * 2 + 1] / level / kRampStep / sample_rate_
                    : std::numeric_limits<double>::quiet_NaN();
  }
  return times_.data();
}

void FrameStamper::Stamp(double* times, int frames, int produced) {
  // Each frame carries the newest media time heard so far in the segment:
  // where the stretcher repeats itself the clock holds, and silence (a
  // pause, an underrun, the end) holds it too.
  //
  // Times move on smoothly from frame to frame, through the stretcher's
  // cross-fades too. Where SoundTouch switches between resampling before
  // and after stretching, though, a handful of frames from further on slip
  // out ahead of their turn; a run of frames that begins with such a jump
  // ahead counts only once it has lasted a few milliseconds.
  //
  // Slower than normal, each stretch of sound cross-fades into one that
  // begins further back, and the ramp shows the mix of the two: it falls.
  // The sound fading out still goes on where it was, though, and for the
  // first half of the cross-fade it is the louder one: the clock follows it
  // on at the pace it had. How long a cross-fade lasts is learnt from the
  // last one.
  const double largest_step = 0.002;  // seconds between neighbouring frames
  const long settle = sample_rate_ / 200;
  for (int i = 0; i < frames; ++i) {
    const double time = times[i];
    if (i < produced && !std::isnan(time)) {
      const double step = time - previous_time_;
      if (std::abs(step) > largest_step) {
        run_from_ = time;
        run_frames_ = 0;
        in_crossfade_ = false;
      } else if (!in_crossfade_ && step < 0.0 && previous_step_ > 0.0) {
        in_crossfade_ = true;
        crossfade_from_ = previous_time_;
        crossfade_pace_ = previous_step_;
        crossfade_frame_ = 0;
      }
      if (in_crossfade_) {
        ++crossfade_frame_;
        if (step > 0.0) {  // the later stretch has taken over
          in_crossfade_ = false;
          crossfade_frames_ = crossfade_frame_ - 1;
        }
      }
      previous_time_ = time;
      previous_step_ = step;
      ++run_frames_;
      if (run_from_ <= newest_ + largest_step || run_frames_ >= settle) newest_ = std::max(newest_, time);
      if (in_crossfade_ && 2 * crossfade_frame_ <= crossfade_frames_)
        newest_ = std::max(newest_, crossfade_from_ + crossfade_pace_ * static_cast<double>(crossfade_frame_));
    }
    times[i] = newest_;
  }
}

}  // namespace media
