#pragma once

// The loop both decoders share: take packets from the demuxer's queue, feed
// the codec, hand finished frames to the stage, and follow segment markers
// (flush on Start, drain on End). Packets of an older segment are skipped.

#include <atomic>
#include <string>
#include <thread>

#include "controls/media/ffmpeg_util.h"
#include "controls/media/packet_queue.h"
#include "controls/media/segment.h"

namespace media {

class DecoderThread {
 public:
  // zero: media zero in seconds (see Demuxer::Zero).
  DecoderThread(AVStream* stream, double zero, PacketQueue* in, SegmentCounter* segments);
  virtual ~DecoderThread();
  DecoderThread(const DecoderThread&) = delete;
  DecoderThread& operator=(const DecoderThread&) = delete;

  bool Open(std::string* error);
  void Start();
  // Call after the packet queue was aborted; joins the thread.
  void Join();
  // Frames the codec has decoded so far, used or not.
  long Decoded() const { return decoded_.load(); }

 protected:
  // Media seconds of a decoded frame, or NaN when it carries no time.
  double FrameTime(const AVFrame* frame) const;
  bool Stale() const { return segments_->Serial() != serial_; }

  virtual void OnStart() = 0;
  virtual void OnFrame(AVFrame* frame) = 0;
  virtual void OnEnd() = 0;

  AVStream* stream_;
  CodecContextPtr codec_;
  SegmentCounter* segments_;
  double zero_;
  int serial_ = -1;
  double target_ = 0.0;

 private:
  void Run();
  void Receive(AVFrame* frame);

  PacketQueue* in_;
  std::thread thread_;
  std::atomic<long> decoded_{0};
};

}  // namespace media
