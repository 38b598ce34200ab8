#include "import/fast_png.h"

#include <zlib.h>

#include <stdexcept>

namespace {

void Put32(std::string& out, uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.append(type, 4);
  out += data;
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
  Put32(out, static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(out.size() - start))));
}

}  // namespace

std::string EncodeFastPng(int32_t width, int32_t height, const std::vector<uint8_t>& rgba) {
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib cannot start");
  }
  std::string idat;
  std::vector<uint8_t> row(row_bytes + 1);
  std::vector<uint8_t> buffer(1 << 16);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* now = rgba.data() + static_cast<size_t>(y) * row_bytes;
    row[0] = 2;  // Up
    if (y == 0) {
      std::copy(now, now + row_bytes, row.begin() + 1);
    } else {
      const uint8_t* above = now - row_bytes;
      for (size_t i = 0; i < row_bytes; ++i) row[i + 1] = static_cast<uint8_t>(now[i] - above[i]);
    }
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, flush);
      idat.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in != 0));
  }
  if (height == 0) {
    z.avail_in = 0;
    z.next_out = buffer.data();
    z.avail_out = static_cast<uInt>(buffer.size());
    deflate(&z, Z_FINISH);
    idat.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
  }
  deflateEnd(&z);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x06\x00\x00\x00", 5);
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", idat);
  Chunk(png, "IEND", {});
  return png;
}
