#include "import/fast_png.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "catalog/crc32.h"
#include "import/adler32.h"

namespace {

constexpr size_t kOutPiece = size_t{1} << 16;
// Ready-made compressed zeros come in runs of 1, 2, 4, ... bytes up to this many.
constexpr int kZeroPieceBits = 18;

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

void StartRawDeflate(z_stream& z) {
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib cannot start");
  }
}

// size bytes of input as raw deflate blocks ending with flush.
std::string DeflateAlone(const std::vector<uint8_t>& input, size_t size, int flush) {
  z_stream z{};
  StartRawDeflate(z);
  std::string out(deflateBound(&z, size) + 64, '\0');
  z.next_in = const_cast<Bytef*>(input.data());
  z.avail_in = static_cast<uInt>(size);
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, flush);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

// 2^k zero bytes as deflate blocks that end on a byte boundary and refer to nothing before
// them, so that copies of them can stand anywhere in a stream between full flushes.
const std::array<std::string, kZeroPieceBits + 1>& ZeroPieces() {
  static const std::array<std::string, kZeroPieceBits + 1> pieces = [] {
    const std::vector<uint8_t> zeros(size_t{1} << kZeroPieceBits, 0);
    std::array<std::string, kZeroPieceBits + 1> made;
    for (int k = 0; k <= kZeroPieceBits; ++k) {
      made[static_cast<size_t>(k)] = DeflateAlone(zeros, size_t{1} << k, Z_FULL_FLUSH);
    }
    return made;
  }();
  return pieces;
}

void AppendCompressedZeros(std::string& out, uint64_t count) {
  const auto& pieces = ZeroPieces();
  for (; count >> kZeroPieceBits; count -= uint64_t{1} << kZeroPieceBits) out += pieces.back();
  for (int k = kZeroPieceBits - 1; k >= 0; --k) {
    if (count >> k & 1) out += pieces[static_cast<size_t>(k)];
  }
}

// The empty last block that ends a deflate stream.
const std::string& FinalBlock() {
  static const std::string block = DeflateAlone({}, 0, Z_FINISH);
  return block;
}

// The Adler-32 checksum of count zero bytes.
uLong ZeroAdler(uint64_t count) { return static_cast<uLong>((count % 65521) << 16 | 1); }

}  // namespace

PngRowEncoder::PngRowEncoder(int32_t width, bool at_top)
    : row_bytes_(static_cast<size_t>(width) * 4), above_unseen_(!at_top) {}

PngRowEncoder::~PngRowEncoder() {
  if (started_) deflateEnd(&z_);
}

void PngRowEncoder::Deflate(const uint8_t* bytes, size_t size, int flush) {
  uint8_t out[kOutPiece];
  z_.next_in = const_cast<Bytef*>(bytes);
  z_.avail_in = static_cast<uInt>(size);
  do {
    z_.next_out = out;
    z_.avail_out = static_cast<uInt>(kOutPiece);
    if (deflate(&z_, flush) == Z_STREAM_ERROR) throw std::runtime_error("zlib cannot compress");
    run_.deflated.append(reinterpret_cast<const char*>(out), kOutPiece - z_.avail_out);
  } while (z_.avail_out == 0 || z_.avail_in != 0);
}

void PngRowEncoder::AddRow(const uint8_t* rgba, size_t first, size_t last) {
  last = std::min(last, row_bytes_);
  first = std::min(first, last);
  // The filtered row is zero outside the bytes that this row or the one above may hold. A row
  // whose row above is unseen is stored as it is: that is its difference from the zeros kept
  // as the row above.
  // Rows of zeros cost no compressor: it starts with the first drawn row.
  if (!started_) {
    filtered_.assign(row_bytes_ + 1, 0);
    previous_.assign(row_bytes_, 0);
    StartRawDeflate(z_);
    started_ = true;
  }
  filtered_[0] = above_unseen_ ? 0 : 2;  // None or Up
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
  above_unseen_ = false;
  run_.adler = Adler32(static_cast<uint32_t>(run_.adler), filtered_.data(), filtered_.size());
  run_.length += filtered_.size();
  Deflate(filtered_.data(), filtered_.size(), Z_NO_FLUSH);
  pending_ = true;
}

void PngRowEncoder::AddEmptyRows(int32_t count) {
  if (count <= 0) return;
  // Each row is its filter byte (None) and zeros.
  const uint64_t zeros = static_cast<uint64_t>(count) * (row_bytes_ + 1);
  run_.adler = adler32_combine(run_.adler, ZeroAdler(zeros), static_cast<z_off_t>(zeros));
  run_.length += zeros;
  if (pending_) Deflate(nullptr, 0, Z_FULL_FLUSH);
  pending_ = false;
  AppendCompressedZeros(run_.deflated, zeros);
  // The next drawn row has nothing above it to subtract.
  previous_empty_ = true;
  above_unseen_ = false;
  if (!started_) return;
  std::fill(filtered_.begin() + 1 + static_cast<std::ptrdiff_t>(filtered_first_),
            filtered_.begin() + 1 + static_cast<std::ptrdiff_t>(filtered_last_), 0);
  std::fill(previous_.begin() + static_cast<std::ptrdiff_t>(filtered_first_),
            previous_.begin() + static_cast<std::ptrdiff_t>(filtered_last_), 0);
  filtered_first_ = filtered_last_ = 0;
}

PngRun PngRowEncoder::Finish() {
  if (pending_) Deflate(nullptr, 0, Z_FULL_FLUSH);
  pending_ = false;
  return std::move(run_);
}

std::string AssemblePng(int32_t width, int32_t height, const std::vector<PngRun>& runs) {
  std::string header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x06\x00\x00\x00", 5);
  // The IDAT chunk holds a zlib stream: its header, the runs' blocks, the last block and the
  // checksum of them all. It is written in place, each run's bytes copied once.
  size_t stream_size = 2 + FinalBlock().size() + 4;
  for (const PngRun& run : runs) stream_size += run.deflated.size();
  std::string png;
  png.reserve(8 + (12 + header.size()) + (12 + stream_size) + 12);
  png.append("\x89PNG\r\n\x1a\n", 8);
  Chunk(png, "IHDR", header);
  Put32(png, static_cast<uint32_t>(stream_size));
  const size_t idat = png.size();
  png += "IDAT\x78\x01";
  uLong adler = 1;
  for (const PngRun& run : runs) {
    png += run.deflated;
    adler = adler32_combine(adler, run.adler, static_cast<z_off_t>(run.length));
  }
  png += FinalBlock();
  Put32(png, static_cast<uint32_t>(adler));
  const auto* chunk = reinterpret_cast<const unsigned char*>(png.data() + idat);
  Put32(png, Crc32(0, {chunk, png.size() - idat}));
  Chunk(png, "IEND", {});
  return png;
}

FastPngWriter::FastPngWriter(int32_t width, int32_t height)
    : width_(width), height_(height), rows_encoder_(width, true) {}

void FastPngWriter::AddRow(const uint8_t* rgba, size_t first, size_t last) {
  if (rows_ >= height_) return;
  ++rows_;
  rows_encoder_.AddRow(rgba, first, last);
}

void FastPngWriter::AddEmptyRows(int32_t count) {
  count = std::min(count, height_ - rows_);
  if (count <= 0) return;
  rows_ += count;
  rows_encoder_.AddEmptyRows(count);
}

std::string FastPngWriter::Finish() {
  AddEmptyRows(height_ - rows_);
  return AssemblePng(width_, height_, {rows_encoder_.Finish()});
}

std::string EncodeFastPng(int32_t width, int32_t height, const std::vector<uint8_t>& rgba) {
  FastPngWriter writer(width, height);
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  for (int32_t y = 0; y < height; ++y) {
    writer.AddRow(rgba.data() + static_cast<size_t>(y) * row_bytes, 0, row_bytes);
  }
  return writer.Finish();
}
