#include "clip/apng_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "base/file_error.h"
#include "catalog/crc32.h"
#include "clip/apng_delays.h"

namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr uint8_t kColourRgb = 2;
constexpr uint8_t kColourRgba = 6;
constexpr uint8_t kFilterPaeth = 4;
constexpr uint8_t kDisposeNone = 0;
constexpr uint8_t kBlendSource = 0;
// Fast, and on drawn pictures after the Paeth filter hardly larger than the slow levels.
constexpr int kZlibLevel = 3;
// Compressed data is stored in chunks of at most this many bytes.
constexpr size_t kChunkData = size_t{1} << 20;
// Browsers show a delay of 10 ms or less for 100 ms: a last picture shorter than this is left
// out, or every loop would last longer than the track.
constexpr double kShortestLastSeconds = 0.011;

void AppendBigEndian32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendBigEndian16(std::string& out, uint16_t value) {
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value & 0xFF);
}

std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// A chunk whose data is head (small, built here) followed by tail (large, written as it is).
void WriteChunk(const ByteSink& write, std::string_view type, std::string_view head,
                std::string_view tail = {}) {
  std::string start;
  AppendBigEndian32(start, static_cast<uint32_t>(head.size() + tail.size()));
  start += type;
  start += head;
  uint32_t crc = Crc32(0, Bytes(std::string_view(start).substr(4)));
  crc = Crc32(crc, Bytes(tail));
  std::string end;
  AppendBigEndian32(end, crc);
  write(start);
  if (!tail.empty()) write(tail);
  write(end);
}

uint8_t Paeth(int left, int up, int up_left) {
  const int estimate = left + up - up_left;
  const int to_left = std::abs(estimate - left);
  const int to_up = std::abs(estimate - up);
  const int to_up_left = std::abs(estimate - up_left);
  if (to_left <= to_up && to_left <= to_up_left) return static_cast<uint8_t>(left);
  return static_cast<uint8_t>(to_up <= to_up_left ? up : up_left);
}

// The zlib stream of a rectangle's rows, each Paeth-filtered against the row above it in the
// rectangle (the first against nothing, as PNG says).
class RegionCompressor {
 public:
  RegionCompressor() {
    if (deflateInit(&stream_, kZlibLevel) != Z_OK) throw std::bad_alloc();
  }
  ~RegionCompressor() { deflateEnd(&stream_); }
  RegionCompressor(const RegionCompressor&) = delete;
  RegionCompressor& operator=(const RegionCompressor&) = delete;

  // The rectangle of width pixels and rows rows at rgba (straight RGBA, stride bytes from one
  // row to the next), stored with channels channels (3 drops the alpha).
  std::string Compress(const uint8_t* rgba, size_t stride, uint32_t width, uint32_t rows,
                       size_t channels) {
    const size_t row_bytes = size_t{width} * channels;
    std::vector<uint8_t> row(row_bytes);
    std::vector<uint8_t> above(row_bytes, 0);
    std::vector<uint8_t> filtered(row_bytes + 1);
    filtered[0] = kFilterPaeth;
    for (uint32_t y = 0; y < rows; ++y) {
      const uint8_t* from = rgba + y * stride;
      if (channels == 4) {
        std::memcpy(row.data(), from, row_bytes);
      } else {
        for (size_t x = 0; x < width; ++x) {
          row[x * 3] = from[x * 4];
          row[x * 3 + 1] = from[x * 4 + 1];
          row[x * 3 + 2] = from[x * 4 + 2];
        }
      }
      for (size_t i = 0; i < row_bytes; ++i) {
        const int left = i < channels ? 0 : row[i - channels];
        const int up_left = i < channels ? 0 : above[i - channels];
        filtered[i + 1] = static_cast<uint8_t>(row[i] - Paeth(left, above[i], up_left));
      }
      Feed(filtered.data(), filtered.size(), y + 1 == rows ? Z_FINISH : Z_NO_FLUSH);
      std::swap(row, above);
    }
    deflateReset(&stream_);
    return std::exchange(out_, {});
  }

 private:
  void Feed(uint8_t* data, size_t size, int flush) {
    stream_.next_in = data;
    stream_.avail_in = static_cast<uInt>(size);
    int status = Z_OK;
    do {
      unsigned char buffer[1 << 15];
      stream_.next_out = buffer;
      stream_.avail_out = sizeof buffer;
      status = deflate(&stream_, flush);
      if (status == Z_STREAM_ERROR) throw std::logic_error("zlib's stream is broken");
      out_.append(reinterpret_cast<const char*>(buffer), sizeof buffer - stream_.avail_out);
    } while (stream_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
  }

  z_stream stream_{};
  std::string out_;
};

}  // namespace

ApngWriter::ApngWriter(std::string path, const ClipShape& shape, double length_seconds,
                       ReplaceCheck may_replace)
    : path_(std::move(path)),
      shape_(shape),
      length_seconds_(length_seconds),
      may_replace_(std::move(may_replace)),
      channels_(shape.transparent ? 4 : 3) {
  if (shape.width < 1 || shape.height < 1 || shape.fps < 1 || shape.fps > kMaxFps) {
    throw std::invalid_argument("an animated PNG needs a size and 1 to 65535 frames a second");
  }
  if (!(length_seconds > 0) || !std::isfinite(length_seconds)) {
    throw std::invalid_argument("an animated PNG needs a positive length");
  }
  if (int64_t{shape.width} * shape.height > kMaxFramePixels) {
    throw FileError(path_, MadeText("a clip of {width} × {height} pixels is above the limit "
                                    "of {limit} pixels a frame",
                                    {MadeValue("width", std::to_string(shape.width)),
                                     MadeValue("height", std::to_string(shape.height)),
                                     MadeValue("limit", std::to_string(kMaxFramePixels))}));
  }
}

void ApngWriter::AddFrame(const RgbaImage& picture, uint32_t frames) {
  if (finished_) throw std::logic_error("ApngWriter::AddFrame after Finish");
  const size_t pixels = static_cast<size_t>(shape_.width) * static_cast<size_t>(shape_.height);
  if (picture.width != shape_.width || picture.height != shape_.height ||
      picture.rgba.size() != pixels * 4 || frames == 0) {
    throw std::invalid_argument("ApngWriter::AddFrame: a picture of another size, or no frames");
  }
  StoredFrame stored;
  stored.first_frame = frames_so_far_;
  stored.frames = frames;
  std::memcpy(stored.corner.data(), picture.rgba.data(), 4);
  const auto width = static_cast<uint32_t>(shape_.width);
  const auto height = static_cast<uint32_t>(shape_.height);
  if (stored_.empty()) {
    stored.width = width;
    stored.height = height;
  } else {
    // The rows that differ, then the columns that differ within them. Pictures are compared as
    // given: an opaque clip's pictures are opaque, so alpha never widens its rectangles.
    const size_t row_bytes = size_t{width} * 4;
    uint32_t top = height;
    uint32_t bottom = 0;
    uint32_t left = width;
    uint32_t right = 0;
    const auto same_pixel = [](const uint8_t* now, const uint8_t* before, uint32_t x) {
      return std::memcmp(now + size_t{x} * 4, before + size_t{x} * 4, 4) == 0;
    };
    for (uint32_t y = 0; y < height; ++y) {
      const uint8_t* now = &picture.rgba[y * row_bytes];
      const uint8_t* before = &shown_[y * row_bytes];
      if (std::memcmp(now, before, row_bytes) == 0) continue;
      top = std::min(top, y);
      bottom = y + 1;
      // Only columns outside those found so far can widen the rectangle.
      uint32_t x = 0;
      while (x < left && same_pixel(now, before, x)) ++x;
      left = std::min(left, x);
      x = width;
      while (x > right && same_pixel(now, before, x - 1)) --x;
      right = std::max(right, x);
    }
    // An unchanged picture still gets its frame: one pixel, written as it was.
    if (top == height) {
      top = 0;
      bottom = 1;
      left = 0;
      right = 1;
    }
    stored.x = left;
    stored.y = top;
    stored.width = right - left;
    stored.height = bottom - top;
  }
  const size_t stride = size_t{width} * 4;
  RegionCompressor compressor;
  stored.compressed = compressor.Compress(&picture.rgba[stored.y * stride + size_t{stored.x} * 4],
                                          stride, stored.width, stored.height, channels_);
  // Outside its rectangle the picture is what was shown already.
  if (stored_.empty()) {
    shown_ = picture.rgba;
  } else {
    for (uint32_t y = stored.y; y < stored.y + stored.height; ++y) {
      const size_t at = y * stride + size_t{stored.x} * 4;
      std::memcpy(&shown_[at], &picture.rgba[at], size_t{stored.width} * 4);
    }
  }
  stored_.push_back(std::move(stored));
  frames_so_far_ += frames;
}

void ApngWriter::Finish() {
  if (finished_) throw std::logic_error("ApngWriter::Finish twice");
  if (stored_.empty()) throw std::logic_error("ApngWriter::Finish without a picture");
  finished_ = true;
  shown_ = {};
  const double fps = shape_.fps;
  // Pictures that would begin at the loop's end, or too near it to be shown as they should, are
  // left out: the picture before them is shown until the end instead.
  while (stored_.size() > 1 &&
         length_seconds_ - static_cast<double>(stored_.back().first_frame) / fps <
             kShortestLastSeconds) {
    stored_.pop_back();
  }
  const SaveResult saved = SaveFileAtomically(
      path_, [this](const ByteSink& write) { WriteFile(write); }, may_replace_);
  if (saved.kept_existing) {
    throw FileError(path_, MadeText("a file appeared at this path meanwhile and was kept"));
  }
  if (!saved.saved) throw FileError(saved.path.empty() ? path_ : saved.path, saved.reason);
}

void ApngWriter::WriteFile(const ByteSink& write) const {
  // Each picture's delays: the first carries its rectangle, any more change one pixel to what it
  // already is, so that a long picture is shown exactly as long as it should be.
  std::vector<std::vector<ApngDelay>> delays;
  uint32_t frame_count = 0;
  for (size_t i = 0; i < stored_.size(); ++i) {
    const StoredFrame& stored = stored_[i];
    delays.push_back(i + 1 < stored_.size()
                         ? WholeFrameDelays(stored.frames, shape_.fps)
                         : DelaysFor(length_seconds_ - static_cast<double>(stored.first_frame) /
                                                           static_cast<double>(shape_.fps),
                                     shape_.fps));
    frame_count += static_cast<uint32_t>(delays.back().size());
  }

  write(kSignature);
  std::string header;
  AppendBigEndian32(header, static_cast<uint32_t>(shape_.width));
  AppendBigEndian32(header, static_cast<uint32_t>(shape_.height));
  header += static_cast<char>(8);  // bits a channel
  header += static_cast<char>(channels_ == 4 ? kColourRgba : kColourRgb);
  header += std::string(3, '\0');  // deflate, adaptive filters, no interlace
  WriteChunk(write, "IHDR", header);
  std::string animation;
  AppendBigEndian32(animation, frame_count);
  AppendBigEndian32(animation, 0);  // loop forever
  WriteChunk(write, "acTL", animation);

  uint32_t sequence = 0;
  const auto write_frame = [&](uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                               ApngDelay delay, std::string_view compressed) {
    std::string control;
    AppendBigEndian32(control, sequence++);
    for (const uint32_t value : {width, height, x, y}) AppendBigEndian32(control, value);
    AppendBigEndian16(control, delay.num);
    AppendBigEndian16(control, delay.den);
    control += static_cast<char>(kDisposeNone);
    control += static_cast<char>(kBlendSource);
    WriteChunk(write, "fcTL", control);
    const bool default_image = sequence == 1;
    for (size_t at = 0; at < compressed.size(); at += kChunkData) {
      const std::string_view piece = compressed.substr(at, kChunkData);
      if (default_image) {
        WriteChunk(write, "IDAT", {}, piece);
      } else {
        std::string number;
        AppendBigEndian32(number, sequence++);
        WriteChunk(write, "fdAT", number, piece);
      }
    }
  };
  RegionCompressor compressor;
  for (size_t i = 0; i < stored_.size(); ++i) {
    const StoredFrame& stored = stored_[i];
    write_frame(stored.x, stored.y, stored.width, stored.height, delays[i][0], stored.compressed);
    if (delays[i].size() == 1) continue;
    const std::string same = compressor.Compress(stored.corner.data(), 4, 1, 1, channels_);
    for (size_t piece = 1; piece < delays[i].size(); ++piece) {
      write_frame(0, 0, 1, 1, delays[i][piece], same);
    }
  }
  WriteChunk(write, "IEND", {});
}
