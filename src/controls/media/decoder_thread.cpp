/*
 * Runs one codec on its own named thread, feeding it packets from a queue and passing each decoded
 * frame to the subclass's OnStart, OnFrame and OnEnd hooks. Run loops until Pop fails. A Start
 * marker flushes the codec and takes on the new serial and target. A packet is sent and its frames
 * drained. An End marker drains every frame the codec still holds. Frames and packets are dropped
 * once their serial no longer matches the SegmentCounter's. Open must succeed before Start, since
 * Run uses codec_.
 */
#include "controls/media/decoder_thread.h"

#include <pthread.h>

#include <cmath>
#include <limits>

#include "controls/media/stage_costs.h"

namespace media {

DecoderThread::DecoderThread(AVStream* stream, double zero, PacketQueue* in, SegmentCounter* segments)
    : stream_(stream), segments_(segments), zero_(zero), in_(in) {}

DecoderThread::~DecoderThread() { Join(); }

bool DecoderThread::Open(std::string* error) {
  codec_ = OpenDecoder(stream_, error);
  return codec_ != nullptr;
}

void DecoderThread::Start() {
  thread_ = std::thread([this] {
    const bool video = stream_->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    pthread_setname_np(pthread_self(), video ? "tv-video" : "tv-audio");
    Run();
  });
}

void DecoderThread::Join() {
  if (thread_.joinable()) thread_.join();
}

double DecoderThread::FrameTime(const AVFrame* frame) const {
  if (frame->best_effort_timestamp == AV_NOPTS_VALUE) return std::numeric_limits<double>::quiet_NaN();
  // Subtracting zero_ counts from media zero: a timestamp of 90000 at a time base of 1/90000 with
  // zero_ at 0.5 gives 0.5 s.
  return static_cast<double>(frame->best_effort_timestamp) * av_q2d(stream_->time_base) - zero_;
}

void DecoderThread::Receive(AVFrame* frame) {
  for (;;) {
    const int rc = avcodec_receive_frame(codec_.get(), frame);
    if (rc < 0) return;  // EAGAIN, EOF or a damaged frame: nothing more now
    ++decoded_;
    // decoded_ also counts frames dropped as stale; each frame is unreferenced so the next receive
    // can reuse it.
    if (!Stale()) OnFrame(frame);
    av_frame_unref(frame);
  }
}

void DecoderThread::Run() {
  FramePtr frame(av_frame_alloc());
  PacketItem item;
  const Stage stage = stream_->codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? Stage::VideoDecode : Stage::AudioDecode;
  while (in_->Pop(&item)) {
    StageTimer timer(stage);
    switch (item.kind) {
      case PacketItem::Kind::Start:
        avcodec_flush_buffers(codec_.get());
        serial_ = item.serial;
        target_ = item.target;
        OnStart();
        break;
      case PacketItem::Kind::Packet:
        if (item.serial != serial_ || Stale()) break;
        // A damaged packet is skipped; the decoder resynchronises by itself.
        if (avcodec_send_packet(codec_.get(), item.packet.get()) == AVERROR(EAGAIN)) {
          // EAGAIN means the codec's output is full: draining it first lets the second send take
          // the same packet.
          Receive(frame.get());
          avcodec_send_packet(codec_.get(), item.packet.get());
        }
        Receive(frame.get());
        break;
      case PacketItem::Kind::End:
        if (item.serial != serial_ || Stale()) break;
        // A null packet puts the codec into draining so Receive gets every frame held back; the
        // flush below lets it take packets again.
        avcodec_send_packet(codec_.get(), nullptr);
        Receive(frame.get());
        if (!Stale()) OnEnd();
        avcodec_flush_buffers(codec_.get());
        break;
    }
    // Resetting releases the packet before the next Pop waits.
    item = PacketItem{};
  }
}

}  // namespace media
