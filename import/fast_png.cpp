#include "import/fast_png.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr size_t kOutPiece = size_t{1} << 16;
constexpr size_t kZeroPiece = size_t{1} << 18;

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

const std::vector<uint8_t>& Zeros() {
  static const std::vector<uint8_t> zeros(kZeroPiece, 0);
  return zeros;
}

// kZeroPiece zero bytes as deflate blocks that end on a byte boundary and refer to nothing
// before them, so that copies of it can stand anywhere in a stream between full flushes.
const std::string& CompressedZeroPiece() {
  static const std::string piece = [] {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw std::runtime_error("zlib cannot start");
    }
    std::string out(deflateBound(&z, kZeroPiece) + 64, '\0');
    z.next_in = const_cast<Bytef*>(Zeros().data());
    z.avail_in = static_cast<uInt>(kZeroPiece);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FULL_FLUSH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
  }();
  return piece;
}

// The Adler-32 checksum of count zero bytes.
uLong ZeroAdler(uint64_t count) { return static_cast<uLong>((count % 65521) << 16 | 1); }

}  // namespace

FastPngWriter::FastPngWriter(int32_t width, int32_t height)
    : width_(width),
      height_(height),
      row_bytes_(static_cast<size_t>(width) * 4),
      filtered_(row_bytes_ + 1, 0),
      previous_(row_bytes_, 0) {
  // A raw deflate stream inside a zlib header and checksum written here, so that ready-made
  // pieces can be laid between what zlib compresses.
  if (deflateInit2(&z_, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib cannot start");
  }
  idat_ = "\x78\x01";
  filtered_[0] = 2;  // Up
}

FastPngWriter::~FastPngWriter() { deflateEnd(&z_); }

void FastPngWriter::Deflate(const uint8_t* bytes, size_t size, int flush) {
  uint8_t out[kOutPiece];
  z_.next_in = const_cast<Bytef*>(bytes);
  z_.avail_in = static_cast<uInt>(size);
  int status = Z_OK;
  do {
    z_.next_out = out;
    z_.avail_out = static_cast<uInt>(kOutPiece);
    status = deflate(&z_, flush);
    if (status == Z_STREAM_ERROR) throw std::runtime_error("zlib cannot compress");
    idat_.append(reinterpret_cast<const char*>(out), kOutPiece - z_.avail_out);
  } while (z_.avail_out == 0 || z_.avail_in != 0 || (flush == Z_FINISH && status != Z_STREAM_END));
}

void FastPngWriter::AddRow(const uint8_t* rgba, size_t first, size_t last) {
  if (rows_ >= height_) return;
  ++rows_;
  last = std::min(last, row_bytes_);
  first = std::min(first, last);
  // The filtered row is zero outside the bytes that this row or the one above may hold.
  uint8_t* filtered = filtered_.data() + 1;
  std::fill(filtered + filtered_first_, filtered + filtered_last_, 0);
  const size_t from = previous_empty_ ? first : std::min(first, filtered_first_);
  const size_t to = previous_empty_ ? last : std::max(last, filtered_last_);
  const uint8_t* above = previous_.data();
  for (size_t i = from; i < to; ++i) filtered[i] = static_cast<uint8_t>(rgba[i] - above[i]);
  std::fill(previous_.begin() + static_cast<std::ptrdiff_t>(from),
            previous_.begin() + static_cast<std::ptrdiff_t>(to), 0);
  std::copy(rgba + first, rgba + last, previous_.begin() + static_cast<std::ptrdiff_t>(first));
  filtered_first_ = from;
  filtered_last_ = to;
  previous_empty_ = false;
  adler_ = adler32(adler_, filtered_.data(), static_cast<uInt>(filtered_.size()));
  Deflate(filtered_.data(), filtered_.size(), Z_NO_FLUSH);
  pending_ = true;
}

void FastPngWriter::AddEmptyRows(int32_t count) {
  count = std::min(count, height_ - rows_);
  if (count <= 0) return;
  rows_ += count;
  // Each row is its filter byte (None) and zeros.
  uint64_t zeros = static_cast<uint64_t>(count) * (row_bytes_ + 1);
  adler_ = adler32_combine(adler_, ZeroAdler(zeros), static_cast<z_off_t>(zeros));
  if (zeros >= kZeroPiece) {
    if (pending_) Deflate(nullptr, 0, Z_FULL_FLUSH);
    pending_ = false;
    const std::string& piece = CompressedZeroPiece();
    for (; zeros >= kZeroPiece; zeros -= kZeroPiece) idat_ += piece;
  }
  if (zeros > 0) {
    Deflate(Zeros().data(), static_cast<size_t>(zeros), Z_NO_FLUSH);
    pending_ = true;
  }
  // The next drawn row has nothing above it to subtract.
  std::fill(filtered_.begin() + 1 + static_cast<std::ptrdiff_t>(filtered_first_),
            filtered_.begin() + 1 + static_cast<std::ptrdiff_t>(filtered_last_), 0);
  std::fill(previous_.begin() + static_cast<std::ptrdiff_t>(filtered_first_),
            previous_.begin() + static_cast<std::ptrdiff_t>(filtered_last_), 0);
  filtered_first_ = filtered_last_ = 0;
  previous_empty_ = true;
}

std::string FastPngWriter::Finish() {
  AddEmptyRows(height_ - rows_);
  Deflate(nullptr, 0, Z_FINISH);
  Put32(idat_, static_cast<uint32_t>(adler_));

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  Put32(header, static_cast<uint32_t>(width_));
  Put32(header, static_cast<uint32_t>(height_));
  header += std::string("\x08\x06\x00\x00\x00", 5);
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", idat_);
  Chunk(png, "IEND", {});
  return png;
}

std::string EncodeFastPng(int32_t width, int32_t height, const std::vector<uint8_t>& rgba) {
  FastPngWriter writer(width, height);
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  for (int32_t y = 0; y < height; ++y) {
    writer.AddRow(rgba.data() + static_cast<size_t>(y) * row_bytes, 0, row_bytes);
  }
  return writer.Finish();
}
