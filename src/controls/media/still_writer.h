#pragma once
#include <cstdint>
#include <string>

namespace media {

enum class StillFormat { Bmp = 0, Jpeg = 1, Png = 2, Tiff = 3, Gif = 4 };

// Writes an RGB24 picture to path in the given format. False (with a reason in *error) on failure.
// The file appears complete or not at all (WriteWholeFile): a failed write leaves any earlier file at path untouched.
bool WriteStill(const std::string& path, StillFormat format, const std::uint8_t* rgb, int width, int height, int stride,
                std::string* error = nullptr);

}  // namespace media
