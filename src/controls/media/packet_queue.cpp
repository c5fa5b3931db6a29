/*
 * A mutex-guarded deque where each Push wakes one waiting Pop, with running totals of bytes and
 * seconds kept in step on both sides for the fill level.
 */
#include "controls/media/packet_queue.h"

namespace media {

void PacketQueue::Push(PacketItem item) {
  {
    std::lock_guard lock(mu_);
    // Markers carry no packet and add no bytes; each packet counts its payload plus the AVPacket
    // itself.
    if (item.packet) bytes_ += static_cast<std::size_t>(item.packet->size) + sizeof(AVPacket);
    seconds_ += item.seconds;
    items_.push_back(std::move(item));
  }
  cv_.notify_one();
}

bool PacketQueue::Pop(PacketItem* item) {
  {
    std::unique_lock lock(mu_);
    cv_.wait(lock, [this] { return aborted_ || !items_.empty(); });
    // Once aborted, items still queued are never handed out.
    if (aborted_) return false;
    *item = std::move(items_.front());
    items_.pop_front();
    if (item->packet) bytes_ -= static_cast<std::size_t>(item->packet->size) + sizeof(AVPacket);
    seconds_ -= item->seconds;
    if (items_.empty()) seconds_ = 0.0;  // no float residue
  }
  // Outside the lock, so the callback can call Bytes(), Seconds() or Count() without deadlocking
  // on mu_.
  if (on_taken_) on_taken_();
  return true;
}

// Wakes nobody and leaves an earlier Abort in force.
void PacketQueue::Clear() {
  std::lock_guard lock(mu_);
  items_.clear();
  bytes_ = 0;
  seconds_ = 0.0;
}

void PacketQueue::Abort() {
  {
    std::lock_guard lock(mu_);
    aborted_ = true;
  }
  cv_.notify_all();
}

std::size_t PacketQueue::Bytes() const {
  std::lock_guard lock(mu_);
  return bytes_;
}

double PacketQueue::Seconds() const {
  std::lock_guard lock(mu_);
  return seconds_;
}

std::size_t PacketQueue::Count() const {
  std::lock_guard lock(mu_);
  return items_.size();
}

}  // namespace media
