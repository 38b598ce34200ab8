#include "catalog/png_pixels.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/file_error.h"
#include "catalog/png_reader.h"

namespace {

// One pass over the picture: every dx-th pixel from x0 of every dy-th row from y0.
struct Pass {
  uint32_t x0, y0, dx, dy;
};
constexpr std::array<Pass, 7> kAdam7 = {{{0, 0, 8, 8},
                                         {4, 0, 8, 8},
                                         {0, 4, 4, 8},
                                         {2, 0, 4, 4},
                                         {0, 2, 2, 4},
                                         {1, 0, 2, 2},
                                         {0, 1, 1, 2}}};
constexpr Pass kWholePicture = {0, 0, 1, 1};

// Rows are inflated this many bytes at a time (at least one row), so that zlib runs long.
constexpr size_t kBatchBytes = size_t{1} << 20;

// The best deflate can do is about 1032 bytes out of one in; image data smaller than that share
// of its rows cannot fill them, and is counted before the picture is allocated.
constexpr uint64_t kBestDeflateRatio = 1032;

enum ColourType : uint8_t { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

uint16_t ReadBigEndian16(const unsigned char* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

int Channels(uint8_t colour_type) {
  switch (colour_type) {
    case kRgb:
      return 3;
    case kGreyAlpha:
      return 2;
    case kRgba:
      return 4;
    default:
      return 1;
  }
}

// How the samples of a row become RGBA.
struct Format {
  uint8_t colour_type = 0;
  uint8_t depth = 0;
  // The palette as RGBA, alpha from tRNS; palette_size colours of it are defined.
  std::array<uint8_t, size_t{256} * 4> palette{};
  int palette_size = 0;
  // The grey or RGB sample values (at the bit depth) that are transparent.
  bool keyed = false;
  std::array<uint16_t, 3> key{};
};

[[noreturn]] void Fail(const std::string& path, MadeText reason) {
  throw FileError(path, std::move(reason));
}

Format ReadFormat(std::span<const unsigned char> file, const PngLayout& layout,
                  const std::string& path) {
  Format format;
  format.colour_type = layout.colour_type;
  format.depth = layout.bit_depth;
  const auto chunk = [&](const std::pair<size_t, size_t>& where) {
    return file.subspan(where.first, where.second);
  };
  if (layout.colour_type == kPalette) {
    if (!layout.palette) Fail(path, MadeText("a palette picture has no palette (PLTE chunk)"));
    const auto palette = chunk(*layout.palette);
    if (palette.empty() || palette.size() % 3 != 0 || palette.size() > 768) {
      Fail(path, MadeText("the palette (PLTE chunk) has {length} bytes, not 1 to 256 colours of 3",
                          {MadeValue("length", std::to_string(palette.size()))}));
    }
    format.palette_size = static_cast<int>(palette.size() / 3);
    for (int i = 0; i < format.palette_size; ++i) {
      std::memcpy(&format.palette[static_cast<size_t>(i) * 4], &palette[static_cast<size_t>(i) * 3],
                  3);
      format.palette[static_cast<size_t>(i) * 4 + 3] = 255;
    }
    // Alpha for the first colours; a longer list than the palette is cut to it.
    if (layout.transparency) {
      const auto alpha = chunk(*layout.transparency);
      const size_t count = std::min(alpha.size(), static_cast<size_t>(format.palette_size));
      for (size_t i = 0; i < count; ++i) format.palette[i * 4 + 3] = alpha[i];
    }
  } else if (layout.transparency && (layout.colour_type == kGrey || layout.colour_type == kRgb)) {
    // A key of the wrong length is ignored, as browsers ignore it.
    const auto key = chunk(*layout.transparency);
    const size_t samples = layout.colour_type == kGrey ? 1 : 3;
    if (key.size() == samples * 2) {
      format.keyed = true;
      for (size_t i = 0; i < samples; ++i) format.key[i] = ReadBigEndian16(&key[i * 2]);
    }
  }
  return format;
}

// Filters are undone a pixel at a time, each byte of the pixel in a lane of 16 bits: each byte
// depends on the one a pixel before it, and that chain is shortest as a few vector operations on
// the whole pixel. GCC's and clang's vector extensions, which every target of this program has.
using Lanes = int16_t __attribute__((vector_size(16)));
using Bytes = uint8_t __attribute__((vector_size(8)));

// The Bpp bytes at p, each in a lane of its own.
template <size_t Bpp>
Lanes Widen(const uint8_t* p) {
  Bytes bytes{};
  std::memcpy(&bytes, p, Bpp);
  return __builtin_convertvector(bytes, Lanes);
}

inline Lanes Magnitude(Lanes v) {
  const Lanes negative = v < 0;
  return (v ^ negative) - negative;
}

inline Lanes Choose(Lanes mask, Lanes if_set, Lanes if_clear) {
  return (if_set & mask) | (if_clear & ~mask);
}

// The Paeth predictor of a (left), b (above) and c (above left): whichever is nearest to
// a + b - c, ties going to a, then b.
inline Lanes Paeth(Lanes a, Lanes b, Lanes c) {
  const Lanes to_a = b - c;
  const Lanes to_b = a - c;
  const Lanes pa = Magnitude(to_a);
  const Lanes pb = Magnitude(to_b);
  const Lanes pc = Magnitude(to_a + to_b);
  const Lanes b_nearer = pb < pa;
  const Lanes nearest = Choose(b_nearer, pb, pa);
  return Choose(pc < nearest, c, Choose(b_nearer, b, a));
}

// Adds to each byte of row (after its filter byte) the predictor of its left, upper and
// upper-left neighbours; prior is the row above as unfiltered (zeros above the first). Bpp: bytes
// per whole pixel, at least 1; length is a whole number of them.
template <size_t Bpp, typename Predictor>
void Reconstruct(uint8_t* row, const uint8_t* prior, size_t length, Predictor predictor) {
  static_assert(Bpp <= sizeof(Bytes));
  Lanes left{};
  Lanes upper_left{};
  for (size_t i = 0; i + Bpp <= length; i += Bpp) {
    const Lanes above = Widen<Bpp>(prior + i);
    left = (Widen<Bpp>(row + i) + predictor(left, above, upper_left)) & 0xFF;
    const Bytes narrow = __builtin_convertvector(left, Bytes);
    std::memcpy(row + i, &narrow, Bpp);
    upper_left = above;
  }
}

// Undoes the filter of row: 0 none, 1 Sub, 2 Up, 3 Average, 4 Paeth.
template <size_t Bpp>
void UnfilterRow(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t length) {
  switch (filter) {
    case 1:
      Reconstruct<Bpp>(row, prior, length, [](Lanes a, Lanes, Lanes) { return a; });
      break;
    case 2:
      for (size_t i = 0; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
      break;
    case 3:
      Reconstruct<Bpp>(row, prior, length, [](Lanes a, Lanes b, Lanes) { return (a + b) >> 1; });
      break;
    case 4:
      Reconstruct<Bpp>(row, prior, length, Paeth);
      break;
    default:
      break;
  }
}

using Unfilter = void (*)(uint8_t, uint8_t*, const uint8_t*, size_t);

Unfilter UnfilterFor(size_t pixel_bytes) {
  switch (pixel_bytes) {
    case 1:
      return UnfilterRow<1>;
    case 2:
      return UnfilterRow<2>;
    case 3:
      return UnfilterRow<3>;
    case 4:
      return UnfilterRow<4>;
    case 6:
      return UnfilterRow<6>;
    default:
      return UnfilterRow<8>;
  }
}

// The grey, RGB or palette index sample x of a row of samples below 8 bits.
unsigned SmallSample(const uint8_t* row, size_t x, unsigned depth) {
  const size_t bit = x * depth;
  const unsigned shift = 8 - depth - static_cast<unsigned>(bit % 8);
  return (row[bit / 8] >> shift) & ((1u << depth) - 1);
}

void Put(uint8_t* out, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  out[0] = r;
  out[1] = g;
  out[2] = b;
  out[3] = a;
}

// Turns the unfiltered samples of columns pixels into RGBA at out. Gives the column of the first
// palette index past the palette, or -1.
int64_t ToRgba(const Format& f, const uint8_t* row, size_t columns, uint8_t* out) {
  const unsigned depth = f.depth;
  switch (f.colour_type) {
    case kGrey:
      if (depth < 8) {
        const unsigned scale = 255 / ((1u << depth) - 1);
        for (size_t x = 0; x < columns; ++x, out += 4) {
          const unsigned v = SmallSample(row, x, depth);
          const auto grey = static_cast<uint8_t>(v * scale);
          Put(out, grey, grey, grey, f.keyed && v == f.key[0] ? 0 : 255);
        }
      } else if (depth == 8) {
        for (size_t x = 0; x < columns; ++x, out += 4) {
          const uint8_t v = row[x];
          Put(out, v, v, v, f.keyed && v == f.key[0] ? 0 : 255);
        }
      } else {
        for (size_t x = 0; x < columns; ++x, out += 4) {
          const uint8_t v = row[x * 2];
          Put(out, v, v, v, f.keyed && ReadBigEndian16(&row[x * 2]) == f.key[0] ? 0 : 255);
        }
      }
      return -1;
    case kRgb:
      if (depth == 8) {
        for (size_t x = 0; x < columns; ++x, out += 4, row += 3) {
          const bool key =
              f.keyed && row[0] == f.key[0] && row[1] == f.key[1] && row[2] == f.key[2];
          Put(out, row[0], row[1], row[2], key ? 0 : 255);
        }
      } else {
        for (size_t x = 0; x < columns; ++x, out += 4, row += 6) {
          const bool key = f.keyed && ReadBigEndian16(row) == f.key[0] &&
                           ReadBigEndian16(row + 2) == f.key[1] &&
                           ReadBigEndian16(row + 4) == f.key[2];
          Put(out, row[0], row[2], row[4], key ? 0 : 255);
        }
      }
      return -1;
    case kPalette: {
      const auto size = static_cast<unsigned>(f.palette_size);
      bool outside = false;
      for (size_t x = 0; x < columns; ++x, out += 4) {
        const unsigned index = depth == 8 ? row[x] : SmallSample(row, x, depth);
        outside |= index >= size;
        std::memcpy(out, &f.palette[size_t{index} * 4], 4);
      }
      if (!outside) return -1;
      for (size_t x = 0;; ++x) {
        if ((depth == 8 ? row[x] : SmallSample(row, x, depth)) >= size)
          return static_cast<int64_t>(x);
      }
    }
    case kGreyAlpha:
      for (size_t x = 0; x < columns; ++x, out += 4) {
        const uint8_t* pixel = row + x * 2 * (depth / 8);
        const uint8_t grey = pixel[0];
        Put(out, grey, grey, grey, pixel[depth / 8]);
      }
      return -1;
    default:  // RGBA
      if (depth == 8) {
        std::memcpy(out, row, columns * 4);
      } else {
        for (size_t x = 0; x < columns; ++x, out += 4, row += 8) {
          Put(out, row[0], row[2], row[4], row[6]);
        }
      }
      return -1;
  }
}

// The image data of a file as one zlib stream, inflated into the caller's buffers.
class ImageDataStream {
 public:
  ImageDataStream(std::span<const unsigned char> file, const PngLayout& layout)
      : file_(file), chunks_(layout.image_data) {
    started_ = inflateInit(&stream_) == Z_OK;
    broken_ = !started_;
  }
  ~ImageDataStream() {
    if (started_) inflateEnd(&stream_);
  }
  ImageDataStream(const ImageDataStream&) = delete;
  ImageDataStream& operator=(const ImageDataStream&) = delete;

  // Fills out whole; false when the data ends first or is broken.
  bool Fill(uint8_t* out, size_t size) {
    if (broken_) return false;
    stream_.next_out = out;
    // Batches are far below 4 GiB, so a size fits in one uInt.
    stream_.avail_out = static_cast<uInt>(size);
    while (stream_.avail_out > 0 && !ended_) {
      if (stream_.avail_in == 0 && next_chunk_ < chunks_.size()) {
        const auto& [offset, length] = chunks_[next_chunk_++];
        stream_.next_in = const_cast<unsigned char*>(file_.data() + offset);
        stream_.avail_in = static_cast<uInt>(length);
      }
      const uInt before = stream_.avail_out;
      const int status = inflate(&stream_, Z_NO_FLUSH);
      produced_ += before - stream_.avail_out;
      if (status == Z_STREAM_END) {
        ended_ = true;
      } else if (status == Z_BUF_ERROR && stream_.avail_in == 0) {
        // Nothing more comes out of the bytes given so far.
        if (next_chunk_ == chunks_.size()) break;
      } else if (status != Z_OK) {
        broken_ = true;
        break;
      }
    }
    return stream_.avail_out == 0;
  }

  // After the rows: whether the data holds more, or its end is broken (a wrong checksum).
  bool Overflows() {
    uint8_t extra = 0;
    return Fill(&extra, 1) || broken_;
  }

  bool broken() const { return broken_; }
  uint64_t produced() const { return produced_; }

 private:
  std::span<const unsigned char> file_;
  const std::vector<std::pair<size_t, size_t>>& chunks_;
  z_stream stream_{};
  bool started_ = false;
  bool broken_ = false;
  bool ended_ = false;
  size_t next_chunk_ = 0;
  uint64_t produced_ = 0;
};

class PixelDecoder {
 public:
  PixelDecoder(std::span<const unsigned char> file, const PngLayout& layout,
               const std::string& path, RgbaImage& image)
      : layout_(layout),
        path_(path),
        image_(image),
        format_(ReadFormat(file, layout, path)),
        pixel_bits_(size_t{layout.bit_depth} * static_cast<size_t>(Channels(layout.colour_type))),
        unfilter_(UnfilterFor(std::max<size_t>(1, pixel_bits_ / 8))),
        data_(file, layout) {}

  void Decode() {
    if (layout_.interlace == 0) {
      DecodePass(kWholePicture);
    } else {
      for (const Pass& pass : kAdam7) DecodePass(pass);
    }
    if (data_.Overflows()) Fail(path_, data_.broken() ? BrokenData() : TooLong());
  }

 private:
  void DecodePass(const Pass& pass) {
    const auto width = static_cast<uint32_t>(image_.width);
    const auto height = static_cast<uint32_t>(image_.height);
    if (width <= pass.x0 || height <= pass.y0) return;
    const size_t columns = (width - pass.x0 + pass.dx - 1) / pass.dx;
    const size_t rows = (height - pass.y0 + pass.dy - 1) / pass.dy;
    const size_t row_bytes = (columns * pixel_bits_ + 7) / 8;
    const size_t stride = 1 + row_bytes;
    const size_t batch = std::min(rows, std::max<size_t>(1, kBatchBytes / stride));
    // Slot 0 holds the row above the batch, unfiltered; zeros above the first.
    buffer_.assign((batch + 1) * stride, 0);
    if (pass.dx > 1) spread_.resize(columns * 4);
    for (size_t first = 0; first < rows; first += batch) {
      const size_t count = std::min(batch, rows - first);
      if (!data_.Fill(buffer_.data() + stride, count * stride)) {
        Fail(path_, data_.broken() ? BrokenData() : TooShort());
      }
      for (size_t i = 1; i <= count; ++i) {
        uint8_t* row = buffer_.data() + i * stride;
        const size_t y = pass.y0 + (first + i - 1) * pass.dy;
        if (row[0] > 4) {
          Fail(path_, MadeText("row {row} has filter type {filter}, which PNG does not define",
                               {MadeValue("row", std::to_string(y + 1)),
                                MadeValue("filter", std::to_string(row[0]))}));
        }
        unfilter_(row[0], row + 1, row + 1 - stride, row_bytes);
        WriteRow(row + 1, columns, pass, y);
      }
      std::memcpy(buffer_.data(), buffer_.data() + count * stride, stride);
    }
  }

  void WriteRow(const uint8_t* samples, size_t columns, const Pass& pass, size_t y) {
    uint8_t* line = image_.rgba.data() + y * static_cast<size_t>(image_.width) * 4;
    uint8_t* out = pass.dx == 1 ? line : spread_.data();
    if (const int64_t x = ToRgba(format_, samples, columns, out); x >= 0) {
      Fail(path_,
           MadeText(
               "row {row} holds palette index {index}, past the palette's {count} colours",
               {MadeValue("row", std::to_string(y + 1)),
                MadeValue("index", std::to_string(layout_.bit_depth == 8
                                                      ? samples[x]
                                                      : SmallSample(samples, static_cast<size_t>(x),
                                                                    layout_.bit_depth))),
                MadeValue("count", std::to_string(format_.palette_size))}));
    }
    if (pass.dx == 1) return;
    for (size_t i = 0; i < columns; ++i) {
      std::memcpy(line + (pass.x0 + i * pass.dx) * 4, &spread_[i * 4], 4);
    }
  }

  MadeText BrokenData() const { return MadeText("the image data is not valid compressed data"); }
  MadeText TooShort() const {
    return MadeText("the image data is too short: {actual} of {expected} bytes",
                    {MadeValue("actual", std::to_string(data_.produced())),
                     MadeValue("expected", std::to_string(ImageDataBytes(layout_)))});
  }
  MadeText TooLong() const {
    return MadeText("the image data is too long: more than the {expected} bytes of its rows",
                    {MadeValue("expected", std::to_string(ImageDataBytes(layout_)))});
  }

  const PngLayout& layout_;
  const std::string& path_;
  RgbaImage& image_;
  Format format_;
  size_t pixel_bits_;
  Unfilter unfilter_;
  ImageDataStream data_;
  std::vector<uint8_t> buffer_;
  std::vector<uint8_t> spread_;
};

RgbaImage DecodeLayout(std::span<const unsigned char> file, const PngLayout& layout,
                       const std::string& path) {
  if (!layout.damage.empty()) Fail(path, layout.damage);
  if (MadeText undefined = UndefinedFormat(layout); !undefined.empty()) Fail(path, undefined);
  const auto pixels = int64_t{layout.size.width} * layout.size.height;
  if (pixels > kMaxPngPixels) {
    Fail(path, MadeText("picture size {size} is above the limit of {limit} pixels",
                        {MadeValue("size", std::to_string(layout.size.width) + "x" +
                                               std::to_string(layout.size.height)),
                         MadeValue("limit", std::to_string(kMaxPngPixels))}));
  }
  uint64_t packed = 0;
  for (const auto& chunk : layout.image_data) packed += chunk.second;
  if (ImageDataBytes(layout) / kBestDeflateRatio > packed + 64) {
    // Too little data to fill the rows: said as the whole check says it, without the picture.
    const MadeText damage = CheckImageData(file, layout);
    if (!damage.empty()) Fail(path, damage);
  }
  RgbaImage image;
  image.width = layout.size.width;
  image.height = layout.size.height;
  image.rgba.resize(static_cast<size_t>(pixels) * 4);
  PixelDecoder(file, layout, path, image).Decode();
  return image;
}

}  // namespace

RgbaImage DecodePngPixels(std::span<const unsigned char> file, const std::string& path) {
  return DecodeLayout(file, ReadPngLayout(file, path), path);
}

RgbaImage ReadPngPixels(const std::string& path) {
  std::vector<unsigned char> buffer;
  const PngLayout layout = ReadPngFile(path, PictureCheck::kChunks, buffer);
  return DecodeLayout(buffer, layout, path);
}
