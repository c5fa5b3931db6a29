#pragma once

// Where the demuxer's bytes come from: a file, or the bytes of a file already
// in memory. FFmpeg reads them through an AVIOContext of ours, so it never
// opens anything itself: not the file (which could be a pipe that blocks in
// open() for ever), and not any other file that a playlist in it names.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/media/ffmpeg_util.h"

namespace media {

struct MediaInput {
  // The file; its name's extension also helps tell its format.
  std::string path;
  // When given, the file's bytes: nothing is read from the path.
  std::optional<std::vector<std::uint8_t>> bytes;
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Like read(2), but AVERROR_EOF at the end and AVERROR codes for failures.
  virtual int Read(std::uint8_t* buffer, int size) = 0;
  // Like lseek(2); AVSEEK_SIZE as whence asks for the size.
  virtual std::int64_t Seek(std::int64_t offset, int whence) = 0;
};

// Null, with a readable reason, when there is nothing to read: a missing or
// empty file, a folder, a device or a pipe.
std::unique_ptr<ByteSource> OpenByteSource(const MediaInput& input, std::string* error);

struct AvioFreer {
  void operator()(AVIOContext* io) const;
};
using AvioPtr = std::unique_ptr<AVIOContext, AvioFreer>;

// An AVIOContext reading from `source`, which must outlive it.
AvioPtr MakeAvio(ByteSource* source);

}  // namespace media
