#pragma once

// The media engine as one object: open a file, play, pause, seek exactly,
// change tempo/pitch/rate/volume while playing, and present pictures in time
// with the sound. No Qt here; the MoviePlayer widget drives it. The Player
// wires one session per opened file and runs the transport (play, pause,
// seek, the end); the Presenter (presenter.h) picks the pictures.
//
// Threads:
// - the owner's (the UI thread): every public method. The engine never calls
//   back into it; the owner calls Tick() often (every ~10 ms) to present
//   pictures and notice the end of the media. With AudioOutput::Pulled it is
//   also the thread that pulls the sound.
// - "tv-demux" (Demuxer): reads packets into the two packet queues.
// - "tv-audio" and "tv-video" (AudioDecoder, VideoDecoder): decode packets
//   into the block queue and the picture queue; either may ask the demuxer
//   to search again further back, which begins a new segment.
// - the sink's: SDL's audio callback, or the paced sink's thread when SDL is
//   unusable. It pulls the AudioProcessor.
//
// Locks, in the order they are taken: a thread holding one takes only ones
// further down the list, never one above it.
//  1. the SDL sink's g_sdl_mu: the owner, opening and closing the device (the
//     close waits for a running callback, which holds 2 and 3).
//  2. SDL's device lock: held by SDL around every callback; the owner takes
//     it once, handing the render function over.
//  3. AudioProcessor::mu_: the sink's thread in each pull (the owner when
//     pulled); the owner in Attach, Detach and Rerun. Under it: 5, 7, 8 and
//     the resampler's filter cache.
//  4. Demuxer::mu_: the demux thread; the owner in Seek and Stop; a decoder
//     in SeekEarlier, and after each packet it takes (the queue's taken
//     callback, run outside the queue's lock). Under it: 6, 7.
//  5. BoundedQueue::mu_ (the block queue and the picture queue): the decoder
//     pushing, which asks the segment counter whether its item went stale
//     while it waits (7); the processor and the owner taking and dropping;
//     a picture dropped under it gives its buffer back to the pool (9).
//  6. PacketQueue::mu_: the demux thread and a decoder; the owner aborting.
//  7. SegmentCounter::mu_: every thread.
//  8. AudioClock::mu_: the sink's thread writing; the owner reading.
//  9. PicturePool::mu_: the video decoder taking buffers; whichever thread
//     lets go of a picture last giving one back.
// Two more take no other lock while held: the paced sink's own (its thread
// lets go of it before each render call) and the resampler's filter cache
// (RateResampler::FilterFor: the owner setting a rate, and the sink's
// thread under 3).
//
// Tearing down: Close() detaches the processor, then the session stops its
// threads (aborting every queue before it joins a thread). The Player's own
// members go in the reverse of their order below: the sink first, so no
// render call reaches a processor or session being destroyed.

#include <chrono>
#include <memory>
#include <string>

#include "controls/media/audio_processor.h"
#include "controls/media/audio_sink.h"
#include "controls/media/media_source.h"
#include "controls/media/presenter.h"
#include "controls/media/video_decoder.h"

namespace media {

enum class AudioOutput {
  Device,  // SDL (real time); SDL's dummy driver when there is no sound card
  Pulled,  // nobody plays it: the owner pulls with PullAudio(), as fast as it likes
};

enum class PlayState { Closed, Stopped, Playing, Paused, Ended };

class Player {
 public:
  explicit Player(AudioOutput output = AudioOutput::Device);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Opens the file (closing any open one) and shows its first picture soon
  // after. False with a readable reason when nothing of it can be played.
  bool Open(const std::string& path, std::string* error = nullptr);
  // The same from a file's bytes in memory, or from its path.
  bool Open(const MediaInput& input, std::string* error = nullptr);
  void Close();
  bool IsOpen() const { return session_ != nullptr; }
  double Duration() const;
  bool HasAudio() const;
  bool HasVideo() const;

  // Ended is playing that has run out of media: the owner still wants it
  // playing, so a seek plays on from there, while Pause and Stop hold it.
  void Play();   // from the current position; from 0 after the end was reached
  void Pause();
  void Stop();   // like Pause: the position stays
  // Moves exactly to `seconds`; does not change whether it plays. Moving
  // back to where the segment playing now began, while all that was played
  // of it is still at hand, plays that again without seeking in the file.
  // False when nothing happened: no media, or held there already with the
  // picture for it shown.
  bool Seek(double seconds);
  // Media time being heard (or seen, without sound) now; only reads. While
  // playing, within a run of a segment, it never falls below the position
  // the last Tick() (or Pause(), SetTempo(), SetRate()) went by, so the
  // positions Tick() goes by never go back: only a seek moves it back.
  double Position() const;
  PlayState State() const { return state_; }

  // Kept across Open(). tempo: percent change; pitch: semitones; rate: speed
  // factor for tempo and pitch together; volume: hundredths of a dB (0 full).
  void SetTempo(int percent);
  void SetPitch(int semitones);
  void SetRate(double rate);
  void SetVolume(int hundredths_db);
  // Media seconds played per second.
  double Speed() const;

  struct TickResult {
    bool new_picture = false;  // Picture() changed
    bool reached_end = false;  // playback just stopped at the end
  };
  TickResult Tick();
  // The picture on screen now (null before the first one), prepared for the
  // picture area given last. Its `source` is the decoded frame, for stills.
  VideoFramePtr Picture() const { return presenter_.Picture(); }
  // The size of the area pictures are drawn in, in device pixels; 0 x 0
  // when it is not known (pictures then keep their whole display size).
  // Pictures are prepared at the size they are drawn, so a change takes
  // effect with the next picture, and at the next Tick() for the one shown.
  // Kept across Open().
  void SetPictureArea(int width, int height);
  // Blocks until the decoder has handed over a picture (or the last one came
  // already), at most `wait`; for a caller that must not run ahead of the
  // pictures.
  void WaitForPictures(std::chrono::milliseconds wait);
  // After Open() or Seek(): the picture for the new position is not there yet.
  bool PicturePending() const { return HasVideo() && presenter_.NeedsPicture(); }
  // Whether pictures already late by the clock are skipped before they are
  // converted (on by default: it keeps a slow machine in time). Kept across
  // Open().
  void SetSkipLatePictures(bool skip) { presenter_.SetSkipLate(skip); }
  // Pictures skipped because they came too late, since Open().
  long DroppedPictures() const;
  // What playing has cost since Open(), for tests and the benchmark.
  struct Work {
    long seeks = 0;          // searches made in the file
    long pictures = 0;       // pictures decoded
    long sound_frames = 0;   // sound frames decoded (packets' own frames)
  };
  Work WorkDone() const;

  // AudioOutput::Pulled only: renders the next `frames` interleaved stereo
  // frames (waiting for the decoder when needed). Returns the frames of real
  // sound; the rest is silence (paused, or the end of the sound).
  int PullAudio(float* out, int frames);
  int SampleRate() const { return processor_->SampleRate(); }

 private:
  class Session;
  // Where playback stands while playing: the run of the segment and the
  // position in it.
  struct Shown {
    int run = -1;
    double position = 0.0;
  };
  Shown LivePosition(std::chrono::steady_clock::time_point now) const;
  // The position now, while playing, noted as shown: later ones of the same
  // run never fall below it.
  double NotePosition();
  AudioClock::Heard Heard(std::chrono::steady_clock::time_point now) const;
  // Starts playing from `target`, a new segment or a new run of the current
  // one.
  void StartRun(double target);
  // Whether the current segment can be played again from memory, and if so
  // starts a new run of it.
  bool Rerun();
  void CheckEnd(double position, TickResult* result);

  const AudioOutput output_;
  int tempo_ = 0;
  double rate_ = 1.0;

  // Owner thread only.
  int last_run_ = 0;  // of the media open before, so runs of the next one count on from it
  PlayState state_ = PlayState::Closed;
  double held_position_ = 0.0;  // Position() while not playing
  // The newest position noted while playing; the sink's requests come a
  // little early or late, and that must never show as a step back.
  Shown shown_;
  bool audio_clock_ = false;  // sound drives the clock (else the presenter's system clock)

  // Declared in the order that makes tearing down safe: the sink (which
  // calls the processor from its thread) goes first, then the session
  // (whose threads read the presenter and feed the processor), and last
  // what they used.
  std::unique_ptr<AudioProcessor> processor_;
  Presenter presenter_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<AudioSink> sink_;  // null when pulled
};

}  // namespace media
