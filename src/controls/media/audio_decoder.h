#pragma once

// Audio decode stage: compressed packets -> interleaved stereo float at the
// output rate, in blocks stamped with the media time of their first frame.
// The blocks of one segment form an unbroken timeline that begins exactly at
// the segment's target: gaps in the file are filled with silence, overlaps
// trimmed, so "frames played" maps straight back to media time.

#include <functional>
#include <memory>
#include <vector>

#include "controls/media/bounded_queue.h"
#include "controls/media/decoder_thread.h"

namespace media {

inline constexpr int kOutputChannels = 2;

struct AudioBlock {
  int serial = 0;
  double time = 0.0;           // media seconds of the first frame
  std::vector<float> samples;  // interleaved stereo
  bool end = false;            // the segment has no more audio
};
using AudioBlockQueue = BoundedQueue<AudioBlock>;

class AudioDecoder : public DecoderThread {
 public:
  // seek_earlier: asked when a segment's sound starts after its target (a
  // search that landed late); returns whether a new segment was begun.
  // Empty when the video decoder takes care of that.
  AudioDecoder(AVStream* stream, double zero, int out_rate, PacketQueue* in, AudioBlockQueue* out,
               SegmentCounter* segments, std::function<bool(int)> seek_earlier);
  ~AudioDecoder() override;

 private:
  void OnStart() override;
  void OnFrame(AVFrame* frame) override;
  void OnEnd() override;

  bool EnsureResampler(const AVFrame* frame);
  // Both false once the queue refused a block (closed, or the segment went
  // stale): the rest of the frame is not worth converting.
  bool Emit(const float* data, long frames, double time);
  // Frames from next_time_ on, in blocks of a bounded size; silence when
  // `data` is null.
  bool Push(const float* data, long frames);

  const int out_rate_;
  AudioBlockQueue* out_;
  std::function<bool(int)> seek_earlier_;

  SwrPtr swr_;
  int swr_rate_ = 0;
  int swr_format_ = -1;
  AVChannelLayout swr_layout_{};
  std::vector<float> buffer_;
  std::vector<const std::uint8_t*> in_;  // the planes of the slice being converted

  bool started_ = false;    // first block of the segment sent
  double next_time_ = 0.0;  // media time the next frame continues from
};

}  // namespace media
