/*
 * Reads an animated PNG back the way a viewer would show it. ReadApngForTest walks the chunks,
 * checking each length and CRC. IHDR sets the canvas and creates the Composer. Each fcTL opens a
 * PendingFrame, whose zlib bytes are collected from IDAT or fdAT chunks. The next fcTL or IEND
 * hands that frame to Composer::Draw. Draw first applies the previous frame's dispose operation,
 * then inflates and unfilters the new rows, writes or blends them into its rectangle, and stores a
 * copy of the whole canvas in the frame. TotalSeconds and CanvasAt then walk the frames' delays.
 */
#include "clip/apng_test_reader.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "picture/lay_over.h"

namespace {

// The fcTL dispose_op and blend_op values from the APNG format. The zero values (none, source) are
// the fall-through branches.
constexpr uint8_t kDisposeBackground = 1;
constexpr uint8_t kDisposePrevious = 2;
constexpr uint8_t kBlendOver = 1;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("not a valid animated PNG: " + what);
}

// Refuses to read past the end. This is what catches a chunk header that is cut short.
uint32_t BigEndian32(std::string_view bytes, size_t at) {
  if (at + 4 > bytes.size()) Fail("truncated");
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Does no bounds check, so it relies on the fcTL length of 26 having been checked first.
uint16_t BigEndian16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>((static_cast<uint8_t>(bytes[at]) << 8) |
                               static_cast<uint8_t>(bytes[at + 1]));
}

// PNG's Paeth choice: the neighbour closest to left + up − up_left, with ties going to left, then
// up. For left 10, up 20, up_left 15 the estimate is 15, the distances are 5, 5 and 0, and up_left
// wins.
int PaethPredictor(int left, int up, int up_left) {
  const int estimate = left + up - up_left;
  const int to_left = std::abs(estimate - left);
  const int to_up = std::abs(estimate - up);
  const int to_up_left = std::abs(estimate - up_left);
  if (to_left <= to_up && to_left <= to_up_left) return left;
  return to_up <= to_up_left ? up : up_left;
}

// The frame's pixels as straight RGBA, from its zlib stream of filtered rows.
std::vector<uint8_t> DecodePixels(const std::string& compressed, uint32_t width, uint32_t height,
                                  uint32_t channels) {
  // Each inflated row starts with one filter-type byte. A 3 × 2 RGB frame therefore inflates to (9
  // + 1) × 2 = 20 bytes, and any other size is refused.
  const size_t row_bytes = size_t{width} * channels;
  std::vector<uint8_t> raw((row_bytes + 1) * height);
  uLongf raw_size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(compressed.data()),
                 static_cast<uLong>(compressed.size())) != Z_OK ||
      raw_size != raw.size()) {
    Fail("a frame's data does not inflate to its rows");
  }
  std::vector<uint8_t> rows(row_bytes * height);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t filter = raw[y * (row_bytes + 1)];
    const uint8_t* in = &raw[y * (row_bytes + 1) + 1];
    uint8_t* out = &rows[y * row_bytes];
    // Filters work on already unfiltered bytes, so the row above is taken from out. The first row
    // has none, and PNG counts it as zeros.
    const uint8_t* above = y == 0 ? nullptr : out - row_bytes;
    for (size_t i = 0; i < row_bytes; ++i) {
      // Neighbours are the same channel one pixel away (channels bytes back). Bytes of the first
      // pixel have no left neighbour and use 0.
      const int left = i < channels ? 0 : out[i - channels];
      const int up = above == nullptr ? 0 : above[i];
      const int up_left = above == nullptr || i < channels ? 0 : above[i - channels];
      int predicted = 0;
      switch (filter) {
        case 0:
          predicted = 0;
          break;
        case 1:
          predicted = left;
          break;
        case 2:
          predicted = up;
          break;
        case 3:
          // Both values are non-negative, so integer division floors, as the Average filter
          // requires.
          predicted = (left + up) / 2;
          break;
        case 4:
          predicted = PaethPredictor(left, up, up_left);
          break;
        default:
          Fail("unknown filter type " + std::to_string(filter));
      }
      // The sum wraps modulo 256 through the uint8_t cast, undoing the filter's subtraction.
      out[i] = static_cast<uint8_t>(in[i] + predicted);
    }
  }
  // Prefilled with 255, so RGB frames, copying only 3 bytes a pixel, come out opaque.
  std::vector<uint8_t> rgba(size_t{width} * height * 4, 255);
  for (size_t i = 0; i < size_t{width} * height; ++i) {
    std::memcpy(&rgba[i * 4], &rows[i * channels], channels);
  }
  return rgba;
}

// A frame whose fcTL has been read, with its compressed bytes gathered until the next fcTL or
// IEND.
struct PendingFrame {
  ApngTestFrame frame;
  std::string data;
};

// Holds the running canvas, plus before_, the canvas saved for a frame whose dispose op is
// PREVIOUS. It appends each finished frame to content_, which must outlive it.
class Composer {
 public:
  // The canvas starts fully transparent black, as the APNG format starts it.
  explicit Composer(ApngTestContent& content) : content_(content) {
    canvas_.width = content.width;
    canvas_.height = content.height;
    canvas_.rgba.assign(static_cast<size_t>(content.width) * content.height * 4, 0);
  }

  // The order matters. The previous frame is disposed before this one is drawn. before_ is saved
  // before drawing, so PREVIOUS restores what was under this frame. The canvas is copied before
  // this frame's own dispose, which waits for the next Draw.
  void Draw(PendingFrame pending) {
    ApngTestFrame& frame = pending.frame;
    if (pending.data.empty()) Fail("a frame has no data");
    DisposePrevious();
    const std::vector<uint8_t> pixels =
        DecodePixels(pending.data, frame.width, frame.height, content_.has_alpha ? 4 : 3);
    if (frame.dispose_op == kDisposePrevious) before_ = canvas_;
    for (uint32_t y = 0; y < frame.height; ++y) {
      for (uint32_t x = 0; x < frame.width; ++x) {
        const uint8_t* from = &pixels[(size_t{y} * frame.width + x) * 4];
        // The rectangle was checked against the canvas when the fcTL was read, so these indices
        // stay inside canvas_.
        uint8_t* to = &canvas_.rgba[((size_t{frame.y} + y) * content_.width + frame.x + x) * 4];
        if (frame.blend_op == kBlendOver) {
          LayPixelOver(from, to);
        } else {
          std::memcpy(to, from, 4);
        }
      }
    }
    frame.canvas = canvas_;
    content_.frames.push_back(std::move(frame));
  }

 private:
  // A frame's dispose op takes effect only when the next frame comes, so it is read from the last
  // stored frame. For the first frame, PREVIOUS has no earlier canvas and clears the rectangle
  // like BACKGROUND.
  void DisposePrevious() {
    if (content_.frames.empty()) return;
    const ApngTestFrame& last = content_.frames.back();
    const bool first = content_.frames.size() == 1;
    if (last.dispose_op == kDisposePrevious && !first) {
      canvas_ = before_;
    } else if (last.dispose_op == kDisposeBackground || last.dispose_op == kDisposePrevious) {
      for (uint32_t y = last.y; y < last.y + last.height; ++y) {
        std::memset(&canvas_.rgba[(size_t{y} * content_.width + last.x) * 4], 0,
                    size_t{last.width} * 4);
      }
    }
  }

  ApngTestContent& content_;
  RgbaImage canvas_;
  RgbaImage before_;
};

}  // namespace

// A stored denominator of 0 means 100, as APNG defines, so 5/0 is 0.05 s.
double ApngTestFrame::DelaySeconds() const {
  return static_cast<double>(delay_num) / (delay_den == 0 ? 100.0 : delay_den);
}

double ApngTestContent::TotalSeconds() const {
  double total = 0;
  for (const ApngTestFrame& frame : frames) total += frame.DelaySeconds();
  return total;
}

// Returns the first frame whose running end time exceeds seconds. With delays 0.1 and 0.2, 0.15 s
// passes the first end (0.1) and returns the second frame. A time at or past the total gives the
// last frame.
const RgbaImage& ApngTestContent::CanvasAt(double seconds) const {
  if (frames.empty()) throw std::logic_error("CanvasAt on an animation without frames");
  double end = 0;
  for (const ApngTestFrame& frame : frames) {
    end += frame.DelaySeconds();
    if (seconds < end) return frame.canvas;
  }
  return frames.back().canvas;
}

ApngTestContent ReadApngForTest(std::string_view bytes) {
  if (!bytes.starts_with("\x89PNG\r\n\x1a\n")) Fail("no PNG signature");
  ApngTestContent content;
  bool seen_header = false;
  bool seen_control = false;
  bool seen_end = false;
  uint32_t next_sequence = 0;
  std::optional<PendingFrame> pending;
  std::optional<Composer> composer;
  // composer exists whenever pending does, because any chunk before IHDR is refused and an fcTL
  // needs IHDR first.
  const auto finish_pending = [&] {
    if (pending) composer->Draw(std::move(*pending));
    pending.reset();
  };
  // Each chunk is 4 length bytes, 4 type bytes, the data, and 4 CRC bytes, hence the 12. The CRC
  // covers type and data.
  for (size_t at = 8; at < bytes.size();) {
    const uint32_t length = BigEndian32(bytes, at);
    if (at + 12 + size_t{length} > bytes.size()) Fail("a chunk runs past the end");
    const std::string_view type = bytes.substr(at + 4, 4);
    const std::string_view data = bytes.substr(at + 8, length);
    const uint32_t stored_crc = BigEndian32(bytes, at + 8 + length);
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), length + 4));
    if (crc != stored_crc) Fail("the CRC of a " + std::string(type) + " chunk is wrong");
    at += 12 + size_t{length};
    // Checked after the chunk is read, so any chunk at all after IEND is refused.
    if (seen_end) Fail("data after IEND");
    if (!seen_header && type != "IHDR") Fail("the first chunk is not IHDR");

    if (type == "IHDR") {
      // IHDR's 13 bytes are width, height, depth, colour type, compression, filter, and interlace
      // (data[12]).
      if (seen_header || length != 13) Fail("a wrong IHDR");
      seen_header = true;
      content.width = static_cast<int32_t>(BigEndian32(data, 0));
      content.height = static_cast<int32_t>(BigEndian32(data, 4));
      const auto depth = static_cast<uint8_t>(data[8]);
      const auto colour = static_cast<uint8_t>(data[9]);
      // Sizes of 2^31 or more turn negative through the int32_t cast, so they are refused together
      // with zero.
      if (content.width <= 0 || content.height <= 0) Fail("an empty or huge size");
      if (depth != 8 || (colour != 2 && colour != 6) || data[12] != 0) {
        Fail("only 8-bit RGB and RGBA without interlace are read");
      }
      content.has_alpha = colour == 6;
      composer.emplace(content);
    } else if (type == "acTL") {
      if (length != 8) Fail("a wrong acTL");
      content.num_frames = BigEndian32(data, 0);
      content.num_plays = BigEndian32(data, 4);
    } else if (type == "fcTL") {
      if (length != 26) Fail("a wrong fcTL");
      // fcTL and fdAT share one running sequence number that starts at 0.
      if (BigEndian32(data, 0) != next_sequence++) Fail("sequence numbers out of order");
      // A new fcTL means the previous frame's data is complete, so it is drawn now.
      finish_pending();
      seen_control = true;
      PendingFrame frame;
      ApngTestFrame& f = frame.frame;
      f.width = BigEndian32(data, 4);
      f.height = BigEndian32(data, 8);
      f.x = BigEndian32(data, 12);
      f.y = BigEndian32(data, 16);
      f.delay_num = BigEndian16(data, 20);
      f.delay_den = BigEndian16(data, 22);
      f.dispose_op = static_cast<uint8_t>(data[24]);
      f.blend_op = static_cast<uint8_t>(data[25]);
      // Sums are taken in 64 bits so that x + width cannot wrap past the check.
      if (f.width == 0 || f.height == 0 || uint64_t{f.x} + f.width > uint64_t(content.width) ||
          uint64_t{f.y} + f.height > uint64_t(content.height)) {
        Fail("a frame's rectangle lies outside the canvas");
      }
      if (f.dispose_op > 2 || f.blend_op > 1) Fail("an unknown dispose or blend operation");
      pending = std::move(frame);
    } else if (type == "IDAT") {
      // IDAT before any fcTL is a still image outside the animation and is skipped. IDAT after the
      // first fcTL, while no frame is drawn yet, is the first frame's data and may span several
      // chunks.
      if (seen_control && content.frames.empty() && pending) {
        content.default_image_is_frame = true;
        pending->data.append(data);
      } else if (seen_control) {
        Fail("IDAT after the first frame");
      }
    } else if (type == "fdAT") {
      if (BigEndian32(data, 0) != next_sequence++) Fail("sequence numbers out of order");
      if (!pending || length < 4) Fail("fdAT without fcTL");
      if (content.frames.empty() && content.default_image_is_frame) Fail("fdAT in the IDAT frame");
      // The first 4 data bytes are the sequence number. The rest is zlib data.
      pending->data.append(data.substr(4));
    } else if (type == "IEND") {
      finish_pending();
      seen_end = true;
    }
  }
  if (!seen_end) Fail("no IEND");
  // Without an acTL, num_frames stays 0, so any frame at all fails this check.
  if (content.frames.size() != content.num_frames) {
    Fail("acTL says " + std::to_string(content.num_frames) + " frames, there are " +
         std::to_string(content.frames.size()));
  }
  return content;
}

// Reads the whole file into memory and parses it as ReadApngForTest does.
ApngTestContent ReadApngFileForTest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ReadApngForTest(bytes);
}
