/*
 * Builds PNG files byte by byte with zlib and checks that DecodePngPixels and ReadPngPixels either
 * turn them into the expected RGBA or refuse them with the expected reason. MakePicture draws
 * pseudo-random samples for a header and works out the RGBA they should show. RawRows lays those
 * samples out as whole rows or as the seven Adam7 passes, and AppendRows packs and filters each
 * row using Predict. Png compresses the rows, and PngOfPacked wraps them in IHDR, the given PLTE
 * or tRNS chunks, IDAT chunks and IEND, each chunk getting its checksum from Chunk. Refusal runs
 * the decoder and returns the FileError reason, checking the path on the way.
 */
#include "catalog/png_pixels.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/file_error.h"
#include "test_support/test_folder.h"

namespace {

// Writes the most significant byte first, as PNG stores lengths, sizes and checksums: 13 becomes
// 00 00 00 0D.
void AppendBigEndian32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The checksum covers the type and data but not the length, which is why body is built apart from
// chunk before the CRC-32 is taken over it.
std::string Chunk(std::string_view type, std::string_view data) {
  std::string chunk;
  AppendBigEndian32(chunk, static_cast<uint32_t>(data.size()));
  std::string body(type);
  body += data;
  chunk += body;
  const auto* bytes = reinterpret_cast<const Bytef*>(body.data());
  AppendBigEndian32(chunk, static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(body.size()))));
  return chunk;
}

// compress writes a whole zlib stream, with its header and Adler-32 trailer, as IDAT data needs.
// The buffer starts at compressBound and is cut to the size compress reports.
std::string Packed(const std::string& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
  packed.resize(size);
  return packed;
}

// The fields are in the order the tests' brace initialisers use, which is not IHDR's order:
// interlace comes before compression, so {4, 3, 8, 6, 0, 1} sets compression method 1. The
// defaults make a 1x1, 8-bit RGBA picture without interlacing.
struct Header {
  uint32_t width = 1;
  uint32_t height = 1;
  uint8_t depth = 8;
  uint8_t colour = 6;
  uint8_t interlace = 0;
  uint8_t compression = 0;
};

// A PNG of the header, the chunks before the image data (PLTE, tRNS) and packed image data cut
// into IDAT chunks of at most chunk_size bytes.
std::string PngOfPacked(const Header& header, const std::string& before, const std::string& packed,
                        size_t chunk_size = 1 << 20) {
  std::string ihdr;
  AppendBigEndian32(ihdr, header.width);
  AppendBigEndian32(ihdr, header.height);
  ihdr += static_cast<char>(header.depth);
  ihdr += static_cast<char>(header.colour);
  ihdr += static_cast<char>(header.compression);
  // The filter method byte, which is always 0 here; IHDR stores compression, filter and then
  // interlace.
  ihdr += '\0';
  ihdr += static_cast<char>(header.interlace);
  std::string png = "\x89PNG\r\n\x1a\n" + Chunk("IHDR", ihdr) + before;
  // Cutting at chunk_size lets the tests make rows straddle IDAT chunks. There is one chunk per
  // chunk_size bytes, rounded up.
  for (size_t at = 0; at < packed.size(); at += chunk_size) {
    png += Chunk("IDAT", packed.substr(at, chunk_size));
  }
  return png + Chunk("IEND", "");
}

std::string Png(const Header& header, const std::string& before, const std::string& raw,
                size_t chunk_size = 1 << 20) {
  return PngOfPacked(header, before, Packed(raw), chunk_size);
}

// The fixed path "x.png" is what Refusal expects to see back in each FileError.
RgbaImage Decode(const std::string& png) {
  return DecodePngPixels(std::span(reinterpret_cast<const unsigned char*>(png.data()), png.size()),
                         "x.png");
}

// Why the bytes do not decode, or "" when they do.
std::string Refusal(const std::string& png) {
  try {
    Decode(png);
    return "";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), "x.png");
    return error.reason();
  }
}

// Colour types 0 (grey) and 3 (palette index) both fall to the default of one channel.
int Channels(uint8_t colour) {
  switch (colour) {
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 1;
  }
}

// The PNG predictors, from the byte to the left (a), above (b) and above-left (c). Type 3 floors
// the average. Type 4 (Paeth) takes whichever of a, b, c is nearest to a + b - c, preferring a,
// then b, on ties. For example, with a=10, b=20, c=15: p=15, pa=5, pb=5, pc=0, so it returns c.
// Filter 0 predicts 0, so the byte is stored as it is.
uint8_t Predict(int filter, int a, int b, int c) {
  switch (filter) {
    case 1:
      return static_cast<uint8_t>(a);
    case 2:
      return static_cast<uint8_t>(b);
    case 3:
      return static_cast<uint8_t>((a + b) / 2);
    case 4: {
      const int p = a + b - c;
      const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
    }
    default:
      return 0;
  }
}

// A picture as the samples of a format, and the RGBA it must decode to.
struct SamplePicture {
  Header header;
  // Each sample is at most the bit depth's maximum; for palette pictures it is an index into the
  // palette.
  std::vector<std::vector<uint16_t>> samples;  // per pixel, row after row, one per channel
  std::string before;                          // PLTE and tRNS chunks
  // The expected decoded bytes: four per pixel, in row order.
  std::vector<uint8_t> rgba;
};

// The rows of the pixels (x, y) listed, packed at the bit depth, each behind its filter byte and
// filtered by it: the filter of the n-th row of the whole image data is n % 5 plus shift.
void AppendRows(const SamplePicture& picture, const std::vector<std::vector<uint32_t>>& rows,
                int& row_number, std::string& raw) {
  const auto& h = picture.header;
  // Bits per pixel. pixel_bytes is at least 1 because, below 8 bits, filters look back one whole
  // byte.
  const size_t bits = size_t{h.depth} * static_cast<size_t>(Channels(h.colour));
  const size_t pixel_bytes = std::max<size_t>(1, bits / 8);
  std::vector<uint8_t> prior;
  for (const auto& row : rows) {
    // Row bytes are rounded up: 13 pixels at 2 bits are 26 bits, which take 4 bytes with the last
    // bits zero.
    std::vector<uint8_t> bytes((row.size() * bits + 7) / 8, 0);
    size_t bit = 0;
    for (const uint32_t index : row) {
      for (const uint16_t sample : picture.samples[index]) {
        if (h.depth == 16) {
          bytes[bit / 8] = static_cast<uint8_t>(sample >> 8);
          bytes[bit / 8 + 1] = static_cast<uint8_t>(sample);
        } else {
          // Samples below 16 bits fill each byte from its high end. At depth 2 and bit 2, for
          // example, the shift is 8 - 2 - 2 = 4.
          bytes[bit / 8] |= static_cast<uint8_t>(sample << (8 - h.depth - bit % 8));
        }
        bit += h.depth;
      }
    }
    // The first row of a call filters against a row of zeros, as PNG does for each pass's top row.
    // Since AppendRows runs once per pass, prior restarts with each pass.
    if (prior.empty()) prior.assign(bytes.size(), 0);
    // row_number is shared across passes, so filter types cycle 0 to 4 through the whole image
    // data rather than restarting with each pass.
    const int filter = row_number++ % 5;
    raw += static_cast<char>(filter);
    for (size_t i = 0; i < bytes.size(); ++i) {
      const int a = i >= pixel_bytes ? bytes[i - pixel_bytes] : 0;
      const int c = i >= pixel_bytes ? prior[i - pixel_bytes] : 0;
      // The difference wraps modulo 256 when it is cast, and the decoder adds the prediction back.
      raw += static_cast<char>(bytes[i] - Predict(filter, a, prior[i], c));
    }
    prior = bytes;
  }
}

// The image data of the picture, unpacked: whole rows, or the seven Adam7 passes.
std::string RawRows(const SamplePicture& picture) {
  const auto& h = picture.header;
  // Each pass is a start column, start row, column step and row step.
  constexpr std::array<std::array<uint32_t, 4>, 7> kPasses = {{{0, 0, 8, 8},
                                                               {4, 0, 8, 8},
                                                               {0, 4, 4, 8},
                                                               {2, 0, 4, 4},
                                                               {0, 2, 2, 4},
                                                               {1, 0, 2, 2},
                                                               {0, 1, 1, 2}}};
  std::string raw;
  int row_number = 0;
  // Without interlacing there is a single pass from (0, 0) with steps of 1.
  for (const auto& [x0, y0, dx, dy] : h.interlace
                                          ? std::vector(kPasses.begin(), kPasses.end())
                                          : std::vector<std::array<uint32_t, 4>>{{0, 0, 1, 1}}) {
    std::vector<std::vector<uint32_t>> rows;
    for (uint32_t y = y0; y < h.height; y += dy) {
      std::vector<uint32_t> row;
      for (uint32_t x = x0; x < h.width; x += dx) row.push_back(y * h.width + x);
      // A pass with no columns inside the width adds no rows at all, not even filter bytes, as PNG
      // requires. A 1-pixel-wide picture, for instance, skips the passes starting at columns 4, 2
      // and 1.
      if (!row.empty()) rows.push_back(row);
    }
    AppendRows(picture, rows, row_number, raw);
  }
  return raw;
}

// A picture of varied samples in the format of header, with a palette and transparency where
// the format takes them, and the RGBA a browser shows for it: samples below 8 bits stretched to
// 0..255, 16-bit samples cut to their high byte, colour-keyed pixels transparent.
SamplePicture MakePicture(const Header& header, uint32_t seed) {
  SamplePicture picture;
  picture.header = header;
  // The largest sample value: 3 at depth 2, 65535 at depth 16.
  const uint32_t max = (1u << header.depth) - 1;
  // A linear congruential step. It drops the low 8 bits of the state.
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  const int channels = Channels(header.colour);
  // The palette holds at most 200 colours, so 8-bit indices can fall past it in other tests; depth
  // 1 gives 2 colours.
  const uint32_t palette_size = std::min<uint32_t>(max + 1, 200);
  std::vector<std::array<uint8_t, 4>> palette(palette_size);
  if (header.colour == 3) {
    std::string plte, trns;
    for (uint32_t i = 0; i < palette_size; ++i) {
      palette[i] = {static_cast<uint8_t>(next()), static_cast<uint8_t>(next()),
                    static_cast<uint8_t>(next()), 255};
      plte.append(reinterpret_cast<const char*>(palette[i].data()), 3);
      // Alpha for the first half of the colours; the others stay opaque.
      if (i < (palette_size + 1) / 2) {
        palette[i][3] = static_cast<uint8_t>(next());
        trns += static_cast<char>(palette[i][3]);
      }
    }
    picture.before = Chunk("PLTE", plte) + Chunk("tRNS", trns);
  }
  const size_t pixels = size_t{header.width} * header.height;
  for (size_t i = 0; i < pixels; ++i) {
    std::vector<uint16_t> pixel(static_cast<size_t>(channels));
    for (uint16_t& sample : pixel) {
      // Palette pictures draw indices below the palette size; other types draw the full sample
      // range.
      sample = static_cast<uint16_t>(next() % (header.colour == 3 ? palette_size : max + 1));
    }
    // Every fifth pixel repeats the first, which is the colour key of grey and RGB pictures.
    picture.samples.push_back(i % 5 == 0 && i > 0 ? picture.samples[0] : pixel);
  }
  // Grey and RGB pictures get a colour key equal to pixel 0. It is written as 16 bits per sample
  // whatever the depth, as tRNS stores keys, and it replaces before, which these types never fill
  // otherwise.
  const bool keyed = header.colour == 0 || header.colour == 2;
  if (keyed) {
    std::string key;
    for (const uint16_t sample : picture.samples[0])
      key += {static_cast<char>(sample >> 8), static_cast<char>(sample)};
    picture.before = Chunk("tRNS", key);
  }
  const auto eight = [&](uint16_t sample) {
    // 16-bit samples keep their high byte; smaller samples are stretched, so at depth 2 a sample
    // of 2 gives 2*255/3 = 170.
    return static_cast<uint8_t>(header.depth == 16 ? sample >> 8 : sample * 255 / max);
  };
  for (const auto& pixel : picture.samples) {
    std::array<uint8_t, 4> rgba{};
    switch (header.colour) {
      case 0:
      case 4:
        rgba = {eight(pixel[0]), eight(pixel[0]), eight(pixel[0]), 255};
        break;
      case 2:
        rgba = {eight(pixel[0]), eight(pixel[1]), eight(pixel[2]), 255};
        break;
      case 3:
        rgba = palette[pixel[0]];
        break;
      default:
        rgba = {eight(pixel[0]), eight(pixel[1]), eight(pixel[2]), eight(pixel[3])};
        break;
    }
    if (header.colour == 4) rgba[3] = eight(pixel[1]);
    // Any pixel equal to the key turns transparent, including random pixels that happen to match
    // it, as well as every fifth pixel.
    if (keyed && pixel == picture.samples[0]) rgba[3] = 0;
    picture.rgba.insert(picture.rgba.end(), rgba.begin(), rgba.end());
  }
  return picture;
}

// Covers every allowed colour type and depth, three sizes, and both interlace methods. seed
// advances per picture so that no two pictures share samples.
TEST(PngPixelsTest, DecodesEveryColourTypeDepthFilterAndInterlace) {
  const std::vector<std::pair<uint8_t, std::vector<uint8_t>>> formats = {
      {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
  // One pixel; an odd size whose rows end inside a byte and whose Adam7 passes are cut short.
  const std::vector<std::pair<uint32_t, uint32_t>> sizes = {{1, 1}, {13, 11}, {3, 9}};
  uint32_t seed = 1;
  for (const auto& [colour, depths] : formats) {
    for (const uint8_t depth : depths) {
      for (const auto& [width, height] : sizes) {
        for (const uint8_t interlace : {0, 1}) {
          const SamplePicture picture =
              MakePicture({width, height, depth, colour, interlace}, seed++);
          SCOPED_TRACE("colour " + std::to_string(colour) + " depth " + std::to_string(depth) +
                       " size " + std::to_string(width) + "x" + std::to_string(height) +
                       " interlace " + std::to_string(interlace));
          // Image data cut into chunks of 5 bytes, so rows straddle IDAT chunks.
          const RgbaImage image = Decode(Png(picture.header, picture.before, RawRows(picture), 5));
          EXPECT_EQ(image.width, static_cast<int32_t>(width));
          EXPECT_EQ(image.height, static_cast<int32_t>(height));
          EXPECT_EQ(image.rgba, picture.rgba);
        }
      }
    }
  }
}

TEST(PngPixelsTest, SixteenBitSamplesKeepTheirHighByte) {
  // 0x80FF would round to 0x81; browsers show 0x80.
  SamplePicture picture = MakePicture({2, 1, 16, 6, 0}, 7);
  // The samples are replaced after MakePicture, so its computed rgba no longer applies and the
  // expected bytes are written out instead. 0x80FF keeps 0x80 and 0x7F80 keeps 0x7F.
  picture.samples = {{0x80FF, 0x0000, 0xFFFF, 0x7F80}, {0x0100, 0x00FF, 0xFF00, 0x8000}};
  // An RGBA picture takes no PLTE or tRNS, so before is empty.
  EXPECT_EQ(Decode(Png(picture.header, "", RawRows(picture))).rgba,
            (std::vector<uint8_t>{0x80, 0x00, 0xFF, 0x7F, 0x01, 0x00, 0xFF, 0x80}));
}

TEST(PngPixelsTest, LargePictureDecodesAcrossInflateBatches) {
  // More rows than one inflate batch holds: the row above each batch is carried over.
  const SamplePicture picture = MakePicture({700, 500, 8, 6, 0}, 3);
  // The rows are 1 + 700*4 = 2801 bytes each, 1,400,500 bytes in all, spread over IDAT chunks of
  // 8192 bytes.
  const RgbaImage image = Decode(Png(picture.header, "", RawRows(picture), 8192));
  EXPECT_EQ(image.rgba, picture.rgba);
}

TEST(PngPixelsTest, NamesWhatIsWrongWithADamagedPicture) {
  const Header rgba{4, 3, 8, 6, 0};
  // Three rows of 17 bytes (a filter byte plus 4 RGBA pixels): the 51 bytes the messages quote.
  const std::string rows(size_t{3} * 17, '\0');
  const Header palette{4, 1, 8, 3, 0};
  // Two colours, red then green, so only indices 0 and 1 exist.
  const std::string red = Chunk("PLTE", std::string("\xFF\0\0\0\xFF\0", 6));
  std::string bad_filter = rows;
  // Byte 34 is the third row's filter byte, hence "row 3".
  bad_filter[size_t{2} * 17] = 5;
  std::string bad_crc = Png(rgba, "", rows);
  // IEND is 12 bytes (length, type, checksum, no data), so the byte just before it is the last
  // checksum byte of the final IDAT.
  bad_crc[bad_crc.size() - 13] ^= 1;  // the last byte of the IDAT chunk's checksum
  std::string bad_adler = Packed(rows);
  // The last byte of a zlib stream belongs to its Adler-32 trailer.
  bad_adler.back() ^= 1;
  // Worked numbers for the cases: width 9 at 2 bits packs into 3 bytes, and 0x1B holds indices 0,
  // 1, 2, 3, so index 2 is the first past the palette. 10000x10000 is 100,000,000 pixels, above
  // 2^26. 8000x8000 RGBA expects 8000 * (1 + 32000) = 256,008,000 bytes.
  const struct {
    const char* name;
    std::string png;
    std::string reason;
  } cases[] = {
      {"rows missing", Png(rgba, "", rows.substr(0, 40)),
       "the image data is too short: 40 of 51 bytes"},
      {"rows past the last", Png(rgba, "", rows + std::string(1, '\0')),
       "the image data is too long: more than the 51 bytes of its rows"},
      {"not deflate", PngOfPacked(rgba, "", "not compressed at all"),
       "the image data is not valid compressed data"},
      {"wrong Adler-32", PngOfPacked(rgba, "", bad_adler),
       "the image data is not valid compressed data"},
      {"undefined filter", Png(rgba, "", bad_filter),
       "row 3 has filter type 5, which PNG does not define"},
      {"index past the palette", Png(palette, red, std::string("\0\1\2\1\0", 5)),
       "row 1 holds palette index 2, past the palette's 2 colours"},
      {"small index past the palette", Png({9, 1, 2, 3, 0}, red, std::string("\0\x1B\0\0", 4)),
       "row 1 holds palette index 2, past the palette's 2 colours"},
      {"no palette", Png(palette, "", std::string(5, '\0')),
       "a palette picture has no palette (PLTE chunk)"},
      {"palette of partial colours", Png(palette, Chunk("PLTE", "\1\2\3\4"), std::string(5, '\0')),
       "the palette (PLTE chunk) has 4 bytes, not 1 to 256 colours of 3"},
      {"wrong checksum", bad_crc, "the chunk IDAT has a wrong checksum"},
      {"undefined depth", Png({4, 3, 4, 2, 0}, "", rows),
       "colour type 2 with bit depth 4 and interlace method 0 is no PNG format"},
      {"undefined compression", Png({4, 3, 8, 6, 0, 1}, "", rows),
       "compression method 1 with filter method 0 is no PNG format (both must be 0)"},
      {"above the size limit", Png({10000, 10000, 8, 6, 0}, "", rows),
       "picture size 10000x10000 is above the limit of 67108864 pixels"},
      // Counted without allocating the 8000 x 8000 picture its header promises.
      {"far too little data", Png({8000, 8000, 8, 6, 0}, "", rows),
       "the image data is too short: 51 of 256008000 bytes"},
      {"not a PNG", "GIF89a", "not a PNG file"},
  };
  // Refusal also checks that each error names "x.png".
  for (const auto& c : cases) {
    EXPECT_EQ(Refusal(c.png), c.reason) << c.name;
  }
}

TEST(PngPixelsTest, IgnoresWhatBrowsersIgnore) {
  // A key of the wrong length, alpha for more colours than the palette has, colour chunks.
  const Header grey{2, 1, 8, 0, 0};
  // The one-byte grey key is shorter than the two bytes a key takes, so it is ignored and both
  // pixels stay opaque; gAMA leaves the values as stored.
  EXPECT_EQ(Decode(Png(grey, Chunk("tRNS", "\x10") + Chunk("gAMA", std::string("\0\0\xB1\x8F", 4)),
                       std::string("\0\x10\x20", 3)))
                .rgba,
            (std::vector<uint8_t>{0x10, 0x10, 0x10, 255, 0x20, 0x20, 0x20, 255}));
  const Header palette{2, 1, 8, 3, 0};
  // tRNS gives three alphas for two colours; the extra one is dropped. Pixel 1 is "def" with alpha
  // 1, and pixel 0 is "abc" with alpha 0x7F.
  EXPECT_EQ(Decode(Png(palette, Chunk("PLTE", "abcdef") + Chunk("tRNS", "\x7F\x01\x02"),
                       std::string("\0\1\0", 3)))
                .rgba,
            (std::vector<uint8_t>{'d', 'e', 'f', 1, 'a', 'b', 'c', 0x7F}));
}

TEST(PngPixelsTest, ReadsAFileOrNamesWhyItCannot) {
  const TempFolder folder;
  // An interlaced 5x4 picture, so reading from disk also goes through the Adam7 passes.
  const SamplePicture picture = MakePicture({5, 4, 8, 6, 1}, 11);
  folder.AddFile("a.png", Png(picture.header, "", RawRows(picture)));
  EXPECT_EQ(ReadPngPixels(folder.File("a.png")).rgba, picture.rgba);
  folder.AddFile("b.png", "GIF89a");
  for (const auto& [name, reason] :
       {std::pair<std::string, std::string>{"b.png", "not a PNG file"}, {"missing.png", ""}}) {
    try {
      ReadPngPixels(folder.File(name));
      ADD_FAILURE() << name;
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), folder.File(name));
      // The reason for a missing file comes from the system and its wording varies, so only its
      // presence is checked.
      if (!reason.empty()) {
        EXPECT_EQ(error.reason(), reason);
      }
      EXPECT_FALSE(error.reason().empty());
    }
  }
}

}  // namespace
