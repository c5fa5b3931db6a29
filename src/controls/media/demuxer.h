#pragma once

// Opens a media file and reads its packets on a thread of its own into one
// queue per decoder. Reading pauses while the queues hold enough: a few
// seconds per stream, and never more than a fixed number of bytes in total,
// so a two-hour file costs no more memory than a ten-second one.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "controls/media/ffmpeg_util.h"
#include "controls/media/media_source.h"
#include "controls/media/packet_queue.h"
#include "controls/media/segment.h"

namespace media {

class Demuxer {
 public:
  Demuxer() = default;
  ~Demuxer();
  Demuxer(const Demuxer&) = delete;
  Demuxer& operator=(const Demuxer&) = delete;

  // False with a readable reason when the file holds nothing playable.
  bool Open(const MediaInput& input, std::string* error);

  AVStream* AudioStream() const { return audio_index_ < 0 ? nullptr : ctx_->streams[audio_index_]; }
  AVStream* VideoStream() const { return video_index_ < 0 ? nullptr : ctx_->streams[video_index_]; }
  // Every time the engine reports is "seconds since media zero": the earliest
  // start of any stream, so a file whose streams start at 0.5 s begins at 0.
  double Zero() const { return zero_; }
  double Duration() const { return duration_; }

  // Starts the reading thread; the first segment (serial taken from
  // segments) begins at 0.
  void Start(PacketQueue* audio, PacketQueue* video, SegmentCounter* segments);
  // Moves reading to the segment just begun on the SegmentCounter.
  void Seek(const Segment& segment);
  // A decoder saw segment `serial` begin after its target (or not at all):
  // seek again further back. Ignored when that segment is already gone.
  bool SeekEarlier(int serial);
  void Stop();
  // Searches made in the file so far (each seek and each retry).
  long Seeks() const { return seeks_.load(); }

 private:
  void Run();
  void DoSeek(const Segment& segment, double margin);
  // Every queue holds `share` of enough, or all of them the most bytes.
  bool QueuesFull(double share) const;

  // Destroyed in this order's reverse: the format context reads from both.
  std::unique_ptr<ByteSource> source_;
  AvioPtr io_;
  FormatContextPtr ctx_;
  int audio_index_ = -1;
  int video_index_ = -1;
  double zero_ = 0.0;
  double duration_ = 0.0;
  double seek_margin_ = 0.0;  // container's usual overshoot; see Open()

  PacketQueue* audio_ = nullptr;
  PacketQueue* video_ = nullptr;
  SegmentCounter* segments_ = nullptr;
  std::thread thread_;

  std::mutex mu_;
  std::condition_variable cv_;
  bool quit_ = false;             // guarded by mu_
  bool seek_pending_ = false;     // guarded by mu_
  Segment pending_;               // guarded by mu_
  double pending_margin_ = 0.0;   // guarded by mu_
  double last_margin_ = 0.0;      // guarded by mu_; margin of the seek now in effect
  bool waiting_for_room_ = false; // guarded by mu_
  std::atomic<long> seeks_{0};
};

}  // namespace media
