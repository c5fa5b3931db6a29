#include "controls/media/picture_pool.h"

#include <cstdlib>
#include <utility>

namespace media {
namespace {

// With rows of whole 64-byte blocks, the swscale of Debian's FFmpeg 5.1 stays
// inside every picture (tests/media/picture_overrun_test.cpp); the spare row
// and blocks after the last row are a margin for other builds, as FFmpeg
// pads its own frame buffers.
constexpr std::size_t kTailPadding = 2 * kPictureAlign;

std::size_t RoundUp(std::size_t value, std::size_t to) { return (value + to - 1) / to * to; }

std::uint8_t* AlignedAlloc(std::size_t bytes) {
  return static_cast<std::uint8_t*>(std::aligned_alloc(kPictureAlign, RoundUp(bytes, kPictureAlign)));
}

}  // namespace

PictureLayout LayoutFor(int width, int height, int bytes_per_pixel) {
  PictureLayout layout;
  layout.width = width;
  layout.height = height;
  // A row holds whole vector blocks of pixels: writers that round the width
  // up to their block stay inside it.
  layout.stride = static_cast<int>(RoundUp(static_cast<std::size_t>(width) * bytes_per_pixel, kPictureAlign));
  layout.bytes = static_cast<std::size_t>(layout.stride) * static_cast<std::size_t>(height + 1) + kTailPadding;
  return layout;
}

PictureMemory::~PictureMemory() { Release(); }

PictureMemory::PictureMemory(PictureMemory&& other) noexcept
    : pool_(std::move(other.pool_)), data_(std::exchange(other.data_, nullptr)), layout_(other.layout_) {}

PictureMemory& PictureMemory::operator=(PictureMemory&& other) noexcept {
  if (this != &other) {
    Release();
    pool_ = std::move(other.pool_);
    data_ = std::exchange(other.data_, nullptr);
    layout_ = other.layout_;
  }
  return *this;
}

PictureMemory PictureMemory::Allocate(const PictureLayout& layout) {
  return PictureMemory(nullptr, AlignedAlloc(layout.bytes), layout);
}

void PictureMemory::Release() {
  if (!data_) return;
  if (pool_)
    pool_->Give(data_, layout_);
  else
    std::free(data_);
  data_ = nullptr;
  pool_.reset();
}

std::shared_ptr<PicturePool> PicturePool::Create(std::size_t keep) {
  return std::shared_ptr<PicturePool>(new PicturePool(keep));
}

PicturePool::~PicturePool() {
  for (std::uint8_t* data : free_) std::free(data);
}

PictureMemory PicturePool::Take(const PictureLayout& layout) {
  std::vector<std::uint8_t*> stale;
  std::uint8_t* data = nullptr;
  {
    std::lock_guard lock(mu_);
    if (!(layout == current_)) {
      stale.swap(free_);
      current_ = layout;
    }
    if (!free_.empty()) {
      data = free_.back();
      free_.pop_back();
    }
  }
  for (std::uint8_t* old : stale) std::free(old);
  if (!data) {
    data = AlignedAlloc(layout.bytes);
    if (!data) return {};
    std::lock_guard lock(mu_);
    ++allocated_;
  }
  return PictureMemory(shared_from_this(), data, layout);
}

void PicturePool::Give(std::uint8_t* data, const PictureLayout& layout) {
  {
    std::lock_guard lock(mu_);
    if (layout == current_ && free_.size() < keep_) {
      free_.push_back(data);
      return;
    }
  }
  std::free(data);
}

std::size_t PicturePool::Allocated() const {
  std::lock_guard lock(mu_);
  return allocated_;
}

std::size_t PicturePool::Free() const {
  std::lock_guard lock(mu_);
  return free_.size();
}

}  // namespace media
