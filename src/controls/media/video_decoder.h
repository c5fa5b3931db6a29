#pragma once

// Video decode stage: packets -> BGRA pictures with media times, into a short
// queue the presenter takes from. After a seek it decodes forward from the
// keyframe and hands over first the picture showing at the exact target.

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "controls/media/bounded_queue.h"
#include "controls/media/decoder_thread.h"

namespace media {

struct VideoFrame {
  int serial = 0;
  double time = 0.0;      // media seconds the picture starts showing
  double duration = 0.0;  // nominal seconds it shows
  int width = 0;
  int height = 0;
  int stride = 0;                     // bytes per row of pixels
  double display_aspect = 0.0;        // width / height as it should look
  std::vector<std::uint8_t> pixels;   // BGRA, 8 bits each (0xAARRGGBB words on little-endian)
  bool end = false;                   // marker: the segment has no more pictures
};
using VideoFramePtr = std::shared_ptr<const VideoFrame>;
using VideoFrameQueue = BoundedQueue<VideoFramePtr>;

class VideoDecoder : public DecoderThread {
 public:
  // seek_earlier: see AudioDecoder. now_playing: media time being presented,
  // or NaN when nothing plays; pictures already late are dropped undrawn.
  VideoDecoder(AVStream* stream, double zero, PacketQueue* in, VideoFrameQueue* out, SegmentClock* segments,
               std::function<bool(int)> seek_earlier, std::function<double()> now_playing);
  ~VideoDecoder() override;

  // Pictures decoded but never converted because they were already late.
  long Skipped() const { return skipped_.load(); }

 private:
  void OnStart() override;
  void OnFrame(AVFrame* frame) override;
  void OnEnd() override;

  void Present(const AVFrame* frame, double time);
  void Push(VideoFramePtr frame);

  VideoFrameQueue* out_;
  std::function<bool(int)> seek_earlier_;
  std::function<double()> now_playing_;
  double nominal_duration_ = 0.04;
  SwsPtr sws_;

  bool emitted_ = false;  // the segment's first picture went out
  FramePtr held_;         // latest picture ending before the target
  double held_time_ = 0.0;
  double last_time_ = 0.0;
  std::atomic<long> skipped_{0};
};

}  // namespace media
