/*
 * Reduces a PNG to its IHDR data followed by its image data. It walks the chunks, joins the
 * payload of every IDAT chunk, and inflates the result with a single uncompress call.
 */
#include "test_support/png_content.h"

#include <zlib.h>

#include <cstdint>

namespace {

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

std::string PngPictureContent(const std::string& png) {
  std::string header;
  std::string packed;
  // Chunks start after the 8-byte signature. Each is a 4-byte length, a 4-byte type, the data and
  // a 4-byte CRC, hence at + 12 + length.
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = BigEndian32(png, at);
    const std::string type = png.substr(at + 4, 4);
    if (type == "IHDR") header = png.substr(at + 8, length);
    if (type == "IDAT") packed += png.substr(at + 8, length);
    at += 12 + length;
  }
  // Image data inflating to more than 4 MiB makes uncompress fail, so it reads as "undecodable".
  std::string raw(size_t{4} << 20, '\0');
  uLongf raw_size = raw.size();
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &raw_size,
                 reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK) {
    return "undecodable";
  }
  raw.resize(raw_size);
  return header + raw;
}
