#pragma once

// A queue between a decoder thread and its consumer, bounded by a weight
// (audio frames, video pictures). Items carry the serial of their segment: a
// blocked producer gives up as soon as its item went stale, so a seek never
// waits for a consumer that is paused. Every wait blocks on a condition:
// whoever makes an item stale calls Clear() or Wake() afterwards.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace media {

template <typename T>
class BoundedQueue {
 public:
  explicit BoundedQueue(long capacity) : capacity_(capacity) {}

  // Waits for room. False when the queue was aborted or the item went stale
  // (is_stale() turned true) while waiting; the item is then dropped.
  bool Push(T item, long weight, const std::function<bool()>& is_stale) {
    std::unique_lock lock(mu_);
    bool stale = false;
    room_.wait(lock, [&] {
      if (aborted_ || weight_ <= 0 || weight_ + weight <= capacity_) return true;
      stale = is_stale && is_stale();
      return stale;
    });
    if (aborted_ || stale) return false;
    items_.push_back(Entry{std::move(item), weight});
    weight_ += weight;
    lock.unlock();
    ready_.notify_all();
    return true;
  }

  // Takes the front item; waits up to `wait` for one.
  std::optional<T> Pop(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) {
    return PopIf(wait, [](const T&) { return true; });
  }

  // The same, but only when `take` accepts the front item; one it does not
  // accept stays where it is.
  template <typename Take>
  std::optional<T> PopIf(std::chrono::milliseconds wait, Take take) {
    std::unique_lock lock(mu_);
    if (items_.empty() && wait.count() > 0)
      ready_.wait_for(lock, wait, [this] { return aborted_ || !items_.empty(); });
    if (items_.empty() || !take(static_cast<const T&>(items_.front().item))) return std::nullopt;
    Entry e = std::move(items_.front());
    items_.pop_front();
    weight_ -= e.weight;
    // A blocked producer is woken once half the room is free, to fill it in
    // one go, rather than once per item taken.
    const bool refill = weight_ * 2 <= capacity_;
    lock.unlock();
    if (refill) room_.notify_all();
    return std::move(e.item);
  }

  // Waits up to `wait` until an item is there (or the queue was aborted);
  // true when one is.
  bool WaitForItem(std::chrono::milliseconds wait) {
    std::unique_lock lock(mu_);
    ready_.wait_for(lock, wait, [this] { return aborted_ || !items_.empty(); });
    return !items_.empty();
  }

  // Looks at the front item without taking it.
  template <typename F>
  auto WithFront(F f) -> decltype(f(static_cast<const T*>(nullptr))) {
    std::lock_guard lock(mu_);
    return f(items_.empty() ? nullptr : &items_.front().item);
  }

  template <typename Pred>
  void DropIf(Pred pred) {
    {
      std::lock_guard lock(mu_);
      for (auto it = items_.begin(); it != items_.end();) {
        if (pred(it->item)) {
          weight_ -= it->weight;
          it = items_.erase(it);
        } else {
          ++it;
        }
      }
    }
    room_.notify_all();
  }

  void Clear() {
    DropIf([](const T&) { return true; });
  }

  void Abort() {
    {
      std::lock_guard lock(mu_);
      aborted_ = true;
    }
    room_.notify_all();
    ready_.notify_all();
  }

  // Wakes a consumer waiting in Pop() (for instance after a seek) and a
  // producer waiting for room, to look again whether its item went stale.
  // Taking the lock first: a waiter between its test and its wait cannot
  // miss the call.
  void Wake() {
    { std::lock_guard lock(mu_); }
    ready_.notify_all();
    room_.notify_all();
  }

 private:
  struct Entry {
    T item;
    long weight;
  };
  const long capacity_;
  std::mutex mu_;
  std::condition_variable room_;
  std::condition_variable ready_;
  std::deque<Entry> items_;  // guarded by mu_
  long weight_ = 0;          // guarded by mu_
  bool aborted_ = false;     // guarded by mu_
};

}  // namespace media
