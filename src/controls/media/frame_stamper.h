#pragma once

// Tells the media time of every frame the sound's SoundTouch hands out, so
// the picture can follow the sound at every tempo.
//
// SoundTouch stretches by repeating stretches of its input (slower) or
// leaving some out (faster), so which media time an output frame holds is
// known only inside it. A second SoundTouch with the same settings, fed the
// same number of frames, makes the same cuts and joins: fed a constant and a
// ramp of the input frame's index instead of sound, what comes out of it
// names, frame by frame, the input each output frame was taken from. Its
// correlation search sees a constant, so it joins where the sound's own
// search does over silence and on average over sound.
//
// Used by the pulling thread of AudioProcessor only, under its lock.

#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace media {

// A stretcher for the sound's stereo frames at `sample_rate`. The sound's and
// the stamper's are both made here: only the same settings make the same cuts.
std::unique_ptr<soundtouch::SoundTouch> MakeStretcher(int sample_rate);

class FrameStamper {
 public:
  explicit FrameStamper(int sample_rate);
  ~FrameStamper();

  // Follows the sound's stretcher: same tempo, same pitch.
  void SetTempo(int percent);
  void SetPitch(int semitones);

  // A new segment starting at media time `start`: nothing of the last one
  // is followed on from.
  void Reset(double start);
  // `frames` more frames of the segment went into the sound's stretcher.
  void Feed(int frames);
  // The sound's stretcher reached the segment's end and let out what it held.
  void Flush();
  // The media time of each of the `frames` frames the sound's stretcher just
  // gave out (NaN where it padded with silence). Valid until the next call.
  const double* Take(int frames);

  // Turns the media times of a buffer's frames (those that came through the
  // resampler for the first `produced`) into the times the clock tells.
  void Stamp(double* times, int frames, int produced);

 private:
  const int sample_rate_;
  std::unique_ptr<soundtouch::SoundTouch> stretch_;  // the sound's cuts, on a ramp
  std::vector<float> ramp_;  // input and output of stretch_
  std::vector<double> times_;  // media time of each stretched frame
  double segment_start_ = 0.0;
  long fed_ = 0;         // frames of the segment given to the stretcher
  double newest_ = 0.0;  // the latest media time heard in this segment
  // The run of frames whose times follow on from each other without a jump:
  // where it began, and how many frames it has lasted.
  double previous_time_ = 0.0;
  double previous_step_ = 0.0;
  double run_from_ = 0.0;
  long run_frames_ = 0;
  // A cross-fade into sound from further back: where and how fast the sound
  // fading out was going, and how far into the fade this frame is.
  bool in_crossfade_ = false;
  double crossfade_from_ = 0.0;
  double crossfade_pace_ = 0.0;
  long crossfade_frame_ = 0;
  long crossfade_frames_ = 0;  // the length of the last cross-fade
};

}  // namespace media
