/*
 * Encodes a Canvas as an 8-bit RGBA PNG: the signature, an IHDR chunk with the size, one IDAT
 * chunk holding every row zlib-compressed, then an empty IEND. AppendChunk frames each chunk with
 * its big-endian length and a CRC-32, which it computes over the bytes it has just appended. Every
 * row uses the Sub filter.
 */
#include "examples/png_writer.h"

#include <zlib.h>

#include <stdexcept>
#include <string_view>

namespace {

void AppendBigEndian32(std::string& out, uint32_t value) {
  // Most significant byte first: 13 becomes 00 00 00 0D.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
  AppendBigEndian32(out, static_cast<uint32_t>(data.size()));
  const size_t body_start = out.size();
  out += type;
  out += data;
  // The CRC covers type and data but not the length, and the pointer is taken after both appends
  // because growing out can move its buffer.
  const auto* body = reinterpret_cast<const Bytef*>(out.data() + body_start);
  AppendBigEndian32(
      out, static_cast<uint32_t>(crc32(0, body, static_cast<uInt>(out.size() - body_start))));
}

}  // namespace

std::string EncodePng(const Canvas& canvas) {
  const auto width = static_cast<uint32_t>(canvas.width());
  const auto height = static_cast<uint32_t>(canvas.height());
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  AppendBigEndian32(header, width);
  AppendBigEndian32(header, height);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits per channel, RGBA, no interlace
  AppendChunk(png, "IHDR", header);

  // Each row starts with its filter type; "Sub" (1) stores the difference to the pixel on the
  // left, which turns the flat areas of a drawing into runs of zeros.
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  std::string raw;
  raw.reserve(height * (row_bytes + 1));
  const std::vector<uint8_t>& pixels = canvas.pixels();
  for (uint32_t y = 0; y < height; ++y) {
    raw += '\x01';
    const uint8_t* row = &pixels[y * row_bytes];
    for (size_t i = 0; i < row_bytes; ++i) {
      // The first pixel of a row is stored as it is; the other bytes wrap modulo 256, so 10 after
      // 250 is stored as 16.
      raw += static_cast<char>(i < 4 ? row[i] : static_cast<uint8_t>(row[i] - row[i - 4]));
    }
  }
  // compressBound is the worst-case size; compress2 lowers packed_size to the real length, and the
  // resize trims to it.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib could not compress the picture");
  }
  packed.resize(packed_size);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", "");
  return png;
}
