/*
 * Opens the bytes a demuxer reads, either a regular file checked both before and after it is
 * opened or a copy of bytes already in memory, behind ByteSource's Read and Seek. OpenByteSource
 * picks the kind and turns each refusal into a readable reason through Fail and FailWithErrno.
 * MakeAvio wraps a source in an AVIOContext whose callbacks, ReadPacket and SeekTo, cast the
 * opaque pointer back to that source, so the source must outlive the context.
 */
#include "controls/media/media_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace media {
namespace {

constexpr int kAvioBufferBytes = 64 * 1024;

class FileSource : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {}
  ~FileSource() override { ::close(fd_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // Retries when a signal interrupts the read; a return of 0 from read() becomes AVERROR_EOF, and
  // any other failure becomes the negated errno that FFmpeg expects.
  int Read(std::uint8_t* buffer, int size) override {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, static_cast<std::size_t>(size));
      if (got > 0) return static_cast<int>(got);
      if (got == 0) return AVERROR_EOF;
      if (errno != EINTR) return AVERROR(errno);
    }
  }

  std::int64_t Seek(std::int64_t offset, int whence) override {
    // FFmpeg asks for the size with AVSEEK_SIZE, answered from fstat without moving the position;
    // AVSEEK_FORCE is only a hint and is masked off before lseek sees whence.
    if (whence & AVSEEK_SIZE) {
      struct stat status {};
      return ::fstat(fd_, &status) == 0 ? static_cast<std::int64_t>(status.st_size) : AVERROR(errno);
    }
    const off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : static_cast<std::int64_t>(at);
  }

 private:
  const int fd_;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  int Read(std::uint8_t* buffer, int size) override {
    if (size <= 0) return 0;
    if (position_ >= static_cast<std::int64_t>(bytes_.size())) return AVERROR_EOF;
    // Copies at most what is left: at position 90 of 100 bytes, a request for 64 copies 10.
    const auto count = static_cast<int>(std::min<std::int64_t>(size, static_cast<std::int64_t>(bytes_.size()) - position_));
    std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(count));
    position_ += count;
    return count;
  }

  std::int64_t Seek(std::int64_t offset, int whence) override {
    const auto size = static_cast<std::int64_t>(bytes_.size());
    std::int64_t from = 0;
    switch (whence & ~AVSEEK_FORCE) {
      case AVSEEK_SIZE: return size;
      case SEEK_SET: from = 0; break;
      case SEEK_CUR: from = position_; break;
      case SEEK_END: from = size; break;
      default: return AVERROR(EINVAL);
    }
    // Rejects a target below 0 or beyond INT64_MAX: at position 10, SEEK_CUR with -11 gives
    // EINVAL. A target past the end is allowed, and the next Read then gives AVERROR_EOF.
    if (offset < -from || offset > INT64_MAX - from) return AVERROR(EINVAL);
    position_ = from + offset;
    return position_;
  }

 private:
  const std::vector<std::uint8_t> bytes_;
  std::int64_t position_ = 0;
};

std::unique_ptr<ByteSource> Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return nullptr;
}

std::unique_ptr<ByteSource> FailWithErrno(std::string* error) {
  const int code = errno;
  // A missing path, or one running through something that is not a folder, reads as not found;
  // other errors carry strerror's text.
  if (code == ENOENT || code == ENOTDIR) return Fail(error, "File not found.");
  return Fail(error, std::string("The file cannot be read (") + std::strerror(code) + ").");
}

// Only a regular file is played: a device or a pipe may never end, and a
// pipe's open() waits for a writer that may never come.
std::unique_ptr<ByteSource> Refuse(const struct stat& status, std::string* error) {
  if (S_ISDIR(status.st_mode)) return Fail(error, "This is a folder, not a media file.");
  if (!S_ISREG(status.st_mode)) return Fail(error, "This is a device or a pipe, not a media file.");
  if (status.st_size == 0) return Fail(error, "The file is empty.");
  return nullptr;
}

int ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
  return static_cast<ByteSource*>(opaque)->Read(buffer, size);
}

std::int64_t SeekTo(void* opaque, std::int64_t offset, int whence) {
  return static_cast<ByteSource*>(opaque)->Seek(offset, whence);
}

}  // namespace

std::unique_ptr<ByteSource> OpenByteSource(const MediaInput& input, std::string* error) {
  if (input.bytes) {
    if (input.bytes->empty()) return Fail(error, "The file is empty.");
    // The vector is copied into the source, so the caller's input is left as it was.
    return std::make_unique<MemorySource>(*input.bytes);
  }
  const std::string& path = input.path;
  if (path.empty()) return Fail(error, "No media file given.");
  // Looked at before it is opened, as opening some devices does something.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return FailWithErrno(error);
  if (!S_ISREG(status.st_mode) || status.st_size == 0) return Refuse(status, error);
  // Not blocking, in case a pipe took the file's place meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return FailWithErrno(error);
  // Made before the fstat check so that every early return below closes the descriptor through
  // FileSource's destructor.
  auto source = std::make_unique<FileSource>(fd);
  // Checked again on the open descriptor, as the path may now name something other than what stat
  // saw.
  if (::fstat(fd, &status) != 0) return FailWithErrno(error);
  if (!S_ISREG(status.st_mode) || status.st_size == 0) return Refuse(status, error);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return source;
}

void AvioFreer::operator()(AVIOContext* io) const {
  if (!io) return;
  av_freep(&io->buffer);  // FFmpeg may have replaced the buffer given at the start
  avio_context_free(&io);
}

AvioPtr MakeAvio(ByteSource* source) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kAvioBufferBytes));
  if (!buffer) return nullptr;
  // Read-only (write flag 0, no write callback), with the source as the opaque pointer handed to
  // ReadPacket and SeekTo.
  AVIOContext* io = avio_alloc_context(buffer, kAvioBufferBytes, 0, source, ReadPacket, nullptr, SeekTo);
  // On failure the buffer is still ours, so it is freed here, and a null AvioPtr goes back.
  if (!io) av_free(buffer);
  return AvioPtr(io);
}

}  // namespace media
