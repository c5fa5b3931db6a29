#pragma once

// Memory for prepared pictures, reused from one picture to the next.
//
// FFmpeg's vector code (swscale's converters and scalers) reads and writes
// whole blocks: a row can be written several pixels past its last one, and
// the last row past the end of a buffer of exactly stride x height bytes.
// Every picture the engine writes therefore gets rows aligned to
// kPictureAlign bytes and spare bytes after its last row, as FFmpeg's own
// frame buffers have.
//
// A video plays for hours at 25-60 pictures a second; allocating (and the
// kernel zero-filling) a fresh buffer for each one costs more than converting
// it. The pool hands the same few buffers round instead.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace media {

inline constexpr int kPictureAlign = 64;

struct PictureLayout {
  int width = 0;
  int height = 0;
  int stride = 0;          // bytes per row, a multiple of kPictureAlign
  std::size_t bytes = 0;   // the whole buffer, padding included

  bool operator==(const PictureLayout&) const = default;
};

// The layout of a width x height picture of bytes_per_pixel, with the
// alignment and padding above. Width and height at least 1.
PictureLayout LayoutFor(int width, int height, int bytes_per_pixel);

class PicturePool;

// One picture's pixels; goes back to its pool (or is freed) when dropped.
class PictureMemory {
 public:
  PictureMemory() = default;
  ~PictureMemory();
  PictureMemory(PictureMemory&& other) noexcept;
  PictureMemory& operator=(PictureMemory&& other) noexcept;
  PictureMemory(const PictureMemory&) = delete;
  PictureMemory& operator=(const PictureMemory&) = delete;

  std::uint8_t* Data() const { return data_; }
  const PictureLayout& Layout() const { return layout_; }
  explicit operator bool() const { return data_ != nullptr; }

  // Memory of its own, outside any pool (a still, a one-off conversion).
  static PictureMemory Allocate(const PictureLayout& layout);

 private:
  friend class PicturePool;
  PictureMemory(std::shared_ptr<PicturePool> pool, std::uint8_t* data, const PictureLayout& layout)
      : pool_(std::move(pool)), data_(data), layout_(layout) {}
  void Release();

  std::shared_ptr<PicturePool> pool_;  // null: freed when dropped
  std::uint8_t* data_ = nullptr;
  PictureLayout layout_;
};

// Thread-safe: the decoder takes buffers, whichever thread drops the last
// reference to a picture gives its buffer back.
class PicturePool : public std::enable_shared_from_this<PicturePool> {
 public:
  // keep: free buffers held for reuse at most (the rest are freed).
  static std::shared_ptr<PicturePool> Create(std::size_t keep);
  ~PicturePool();
  PicturePool(const PicturePool&) = delete;
  PicturePool& operator=(const PicturePool&) = delete;

  // A buffer of that layout; an empty one when memory ran out. Buffers of an
  // older layout (the picture area changed size) are let go.
  PictureMemory Take(const PictureLayout& layout);

  // Buffers made so far, and free ones waiting: for tests and the bench.
  std::size_t Allocated() const;
  std::size_t Free() const;

 private:
  explicit PicturePool(std::size_t keep) : keep_(keep) {}
  friend class PictureMemory;
  void Give(std::uint8_t* data, const PictureLayout& layout);

  const std::size_t keep_;
  mutable std::mutex mu_;
  PictureLayout current_;               // guarded by mu_: the layout asked for last
  std::vector<std::uint8_t*> free_;     // guarded by mu_: all of layout current_
  std::size_t allocated_ = 0;           // guarded by mu_
};

}  // namespace media
