#pragma once

// Video decode stage: packets -> pictures prepared for display (see
// picture.h) with media times, into a short queue the presenter takes from.
// After a seek it decodes forward from the keyframe and hands over first the
// picture showing at the exact target.

#include <atomic>
#include <functional>
#include <memory>

#include "controls/media/bounded_queue.h"
#include "controls/media/decoder_thread.h"
#include "controls/media/picture.h"

namespace media {

using VideoFrameQueue = BoundedQueue<VideoFramePtr>;

class VideoDecoder : public DecoderThread {
 public:
  // seek_earlier: see AudioDecoder. now_playing: media time being presented,
  // or NaN when nothing plays; pictures already late are dropped undrawn.
  // box: the picture area's size in device pixels now, read per picture;
  // pictures are prepared at that size in buffers from `pool`.
  VideoDecoder(AVStream* stream, double zero, PacketQueue* in, VideoFrameQueue* out, SegmentCounter* segments,
               std::function<bool(int)> seek_earlier, std::function<double()> now_playing,
               std::function<PictureSize()> box, std::shared_ptr<PicturePool> pool);
  ~VideoDecoder() override;

  // Pictures decoded but never converted because they were already late.
  long Skipped() const { return skipped_.load(); }

 private:
  void OnStart() override;
  void OnFrame(AVFrame* frame) override;
  void OnEnd() override;

  // Makes the picture shown from `frame` and queues it for the presenter.
  void PrepareAndQueue(const AVFrame* frame, double time);
  void Push(VideoFramePtr frame);

  VideoFrameQueue* out_;
  std::function<bool(int)> seek_earlier_;
  std::function<double()> now_playing_;
  std::function<PictureSize()> box_;
  std::shared_ptr<PicturePool> pool_;
  PictureConverter converter_;
  double nominal_duration_ = 0.04;

  bool emitted_ = false;  // the segment's first picture went out
  FramePtr held_;         // latest picture ending before the target
  double held_time_ = 0.0;
  double last_time_ = 0.0;
  std::atomic<long> skipped_{0};
};

}  // namespace media
