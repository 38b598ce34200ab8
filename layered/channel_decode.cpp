/*
 * Turns a channel's stored image data into plain sample planes for four compressions: raw bytes,
 * PackBits rows behind a table of row lengths, zlib, and zlib over row-wise differences.
 * DecodePlanes writes the planes one after another into the caller's buffer, each shape.Bytes()
 * long; PackedRowStarts walks packed rows without decoding them, checking each and recording where
 * it begins. Both report refusals through ByteReader::Fail, which throws a FileError naming the
 * file and the caller's what.
 */
#include "layered/channel_decode.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The stream must end exactly when out_size bytes have been produced; one that stops short, runs
// longer or is damaged fails.
void InflateExactly(std::string_view in, uint8_t* out, size_t out_size, ByteReader& data,
                    const MadeText& what) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    data.Fail(MadeText("{what}: cannot start the decompressor", {MadeValue("what", what)}));
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  stream.next_out = out;
  int status = Z_OK;
  // zlib counts in uInt: feed and drain in pieces so that sizes above 4 GiB cannot wrap.
  constexpr size_t kPiece = std::numeric_limits<uInt>::max();
  size_t in_left = in.size();
  size_t out_left = out_size;
  // Input and output are handed to zlib in pieces of at most kPiece; the loop stops on Z_BUF_ERROR
  // or on a call that neither consumed nor produced, as happens when input or output runs out
  // before the stream ends.
  while (status == Z_OK) {
    if (stream.avail_in == 0 && in_left > 0) {
      stream.avail_in = static_cast<uInt>(std::min(in_left, kPiece));
      in_left -= stream.avail_in;
    }
    if (stream.avail_out == 0 && out_left > 0) {
      stream.avail_out = static_cast<uInt>(std::min(out_left, kPiece));
      out_left -= stream.avail_out;
    }
    const uInt before_in = stream.avail_in;
    const uInt before_out = stream.avail_out;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status == Z_BUF_ERROR ||
        (status == Z_OK && before_in == stream.avail_in && before_out == stream.avail_out)) {
      break;
    }
  }
  const size_t produced = stream.total_out;
  inflateEnd(&stream);
  // Corrupt data gets its own message; any other mismatch reports the expected size.
  if (status != Z_STREAM_END || produced != out_size) {
    if (status == Z_DATA_ERROR) {
      data.Fail(MadeText("{what}: compressed data is corrupt", {MadeValue("what", what)}));
    }
    data.Fail(MadeText("{what}: compressed data does not decompress to {count} bytes",
                       {MadeValue("what", what), MadeValue("count", std::to_string(out_size))}));
  }
}

// Prediction stores each sample as the difference from the one before it in the row; 16-bit
// samples are differences of whole big-endian values.
void UndoPrediction(uint8_t* plane, const PlaneShape& shape) {
  for (int64_t y = 0; y < shape.height; ++y) {
    uint8_t* row = plane + y * shape.RowBytes();
    if (shape.depth == 8) {
      // An 8-bit row stored as 10, 5, 251 becomes 10, 15, 10, each sum wrapping modulo 256.
      for (int64_t x = 1; x < shape.width; ++x) row[x] = static_cast<uint8_t>(row[x] + row[x - 1]);
    } else {
      uint16_t previous = static_cast<uint16_t>((row[0] << 8) | row[1]);
      for (int64_t x = 1; x < shape.width; ++x) {
        // The running value wraps modulo 65536 and is written back big-endian over the difference
        // it came from.
        previous = static_cast<uint16_t>(previous + ((row[2 * x] << 8) | row[2 * x + 1]));
        row[2 * x] = static_cast<uint8_t>(previous >> 8);
        row[2 * x + 1] = static_cast<uint8_t>(previous);
      }
    }
  }
}

}  // namespace

namespace {

// Runs and literals are mostly a few bytes long: copied 16 bytes at a time where both buffers
// have room for the whole 16-byte steps, without a call to memcpy or memset for each. The bytes
// written past a run's end lie inside the row and are written again by the runs after it.
constexpr size_t kStep = 16;

// Rounds up to whole steps: 5 gives 16 and 17 gives 32.
size_t Steps(size_t count) { return (count + kStep - 1) / kStep * kStep; }

void CopyInSteps(uint8_t* out, const char* in, size_t count) {
  for (size_t done = 0; done < count; done += kStep) std::memcpy(out + done, in + done, kStep);
}

void FillInSteps(uint8_t* out, uint8_t value, size_t count) {
  // Multiplying by a one in every byte copies value into all eight bytes of the word.
  const uint64_t eight = value * uint64_t{0x0101010101010101};
  for (size_t done = 0; done < count; done += kStep) {
    std::memcpy(out + done, &eight, 8);
    std::memcpy(out + done + 8, &eight, 8);
  }
}

// Only checks that the row unpacks to out_size bytes.
bool PackedRowFits(std::string_view in, size_t out_size) {
  size_t i = 0;
  size_t o = 0;
  while (i < in.size() && o < out_size) {
    // A header of 0..127 starts a literal of header + 1 bytes, -1..-127 a run of 1 - header copies
    // of the next byte (-3 gives 4), and -128 is skipped.
    const auto header = static_cast<int8_t>(in[i++]);
    if (header >= 0) {
      const size_t count = static_cast<size_t>(header) + 1;
      if (count > in.size() - i || count > out_size - o) return false;
      i += count;
      o += count;
    } else if (header != -128) {
      const size_t count = static_cast<size_t>(1 - header);
      if (i >= in.size() || count > out_size - o) return false;
      ++i;
      o += count;
    }
  }
  // The row must fill out_size exactly; input left once it is full is ignored.
  return o == out_size;
}

}  // namespace

bool UnpackBitsRow(std::string_view in, uint8_t* out, size_t out_size) {
  if (out == nullptr) return PackedRowFits(in, out_size);
  size_t i = 0;
  size_t o = 0;
  while (i < in.size() && o < out_size) {
    const auto header = static_cast<int8_t>(in[i++]);
    if (header >= 0) {
      const size_t count = static_cast<size_t>(header) + 1;
      if (count > in.size() - i || count > out_size - o) return false;
      // A 5-byte literal goes as one 16-byte step only if 16 bytes remain in both input and
      // output; near either end the exact memcpy is used.
      if (Steps(count) <= in.size() - i && Steps(count) <= out_size - o) {
        CopyInSteps(out + o, in.data() + i, count);
      } else {
        std::memcpy(out + o, in.data() + i, count);
      }
      i += count;
      o += count;
    } else if (header != -128) {
      const size_t count = static_cast<size_t>(1 - header);
      if (i >= in.size() || count > out_size - o) return false;
      const auto value = static_cast<uint8_t>(in[i]);
      if (Steps(count) <= out_size - o) {
        FillInSteps(out + o, value, count);
      } else {
        std::memset(out + o, value, count);
      }
      ++i;
      o += count;
    }
  }
  return o == out_size;
}

namespace {

// Why a row of RLE-packed data is refused.
[[noreturn]] void RowDoesNotUnpack(const ByteReader& data, const MadeText& what, int64_t row,
                                   size_t row_bytes) {
  data.Fail(MadeText("{what}: RLE row {row} does not unpack to {count} bytes",
                     {MadeValue("what", what), MadeValue("row", std::to_string(row)),
                      MadeValue("count", std::to_string(row_bytes))}));
}

}  // namespace

// The reader is taken by value, so the caller's cursor stays put. Offsets count from the start of
// the length table and end with one past the last row: height 2, ordinary document, lengths 3 and
// 5 give 4, 7 and 12.
std::vector<uint64_t> PackedRowStarts(ByteReader data, const PlaneShape& shape,
                                      const MadeText& what) {
  const int count_bytes = shape.large ? 4 : 2;
  const uint64_t start = data.Offset();
  ByteReader counts =
      data.Sub(static_cast<uint64_t>(shape.height * count_bytes), "RLE row lengths");
  std::vector<uint64_t> starts;
  starts.reserve(static_cast<size_t>(shape.height) + 1);
  const auto row_bytes = static_cast<size_t>(shape.RowBytes());
  for (int64_t y = 0; y < shape.height; ++y) {
    const uint32_t length =
        shape.large ? counts.U32("RLE row length") : counts.U16("RLE row length");
    starts.push_back(data.Offset() - start);
    if (!UnpackBitsRow(data.Bytes(length, "RLE row"), nullptr, row_bytes)) {
      RowDoesNotUnpack(data, what, y, row_bytes);
    }
  }
  starts.push_back(data.Offset() - start);
  return starts;
}

void DecodePlanes(ByteReader data, ChannelCompression compression, const PlaneShape& shape,
                  int planes, uint8_t* out, const MadeText& what) {
  const auto total = static_cast<size_t>(shape.Bytes()) * static_cast<size_t>(planes);
  switch (compression) {
    case ChannelCompression::kRaw: {
      const std::string_view bytes = data.Bytes(total, what);
      if (total > 0) std::memcpy(out, bytes.data(), total);
      return;
    }
    case ChannelCompression::kRle: {
      // One length table covers every plane's rows in turn, so the row index runs across planes
      // and row * row_bytes places each plane after the one before.
      const int64_t rows = shape.height * planes;
      const int count_bytes = shape.large ? 4 : 2;
      ByteReader counts = data.Sub(static_cast<uint64_t>(rows * count_bytes), "RLE row lengths");
      const auto row_bytes = static_cast<size_t>(shape.RowBytes());
      for (int64_t row = 0; row < rows; ++row) {
        const uint32_t length =
            shape.large ? counts.U32("RLE row length") : counts.U16("RLE row length");
        const std::string_view packed = data.Bytes(length, "RLE row");
        if (!UnpackBitsRow(packed, out + row * row_bytes, row_bytes)) {
          RowDoesNotUnpack(data, what, row, row_bytes);
        }
      }
      return;
    }
    case ChannelCompression::kZip:
    case ChannelCompression::kZipPredicted: {
      // All of the reader's remaining bytes are taken as the zlib stream, so the caller must bound
      // it to this channel's data.
      InflateExactly(data.Bytes(data.Remaining(), what), out, total, data, what);
      if (compression == ChannelCompression::kZipPredicted) {
        for (int p = 0; p < planes; ++p) UndoPrediction(out + p * shape.Bytes(), shape);
      }
      return;
    }
  }
  // Reached only for a compression value outside the four handled cases.
  data.Fail(MadeText("{what}: unknown compression {compression}",
                     {MadeValue("what", what),
                      MadeValue("compression", std::to_string(static_cast<int>(compression)))}));
}
