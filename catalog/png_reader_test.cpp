/*
 * Builds PNG bytes by hand with zlib's crc32 and compress. It then feeds a whole picture and
 * damaged variants of it to CheckPngBytes at the kChunks and kImageData levels and compares the
 * English damage text. Png writes the signature, an IHDR chunk, the zlib stream split into IDAT
 * chunks, and an IEND chunk, each framed by Chunk. DamageText turns a FileError thrown for the
 * header into text prefixed "header: ", so header failures and a layout's damage are compared the
 * same way. A second test checks that a cut picture still reports the width and height from its
 * header.
 */
#include "catalog/png_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <span>

#include "base/file_error.h"
#include "messages/message_catalog.h"

namespace {

// Writes value as four bytes, most significant first, as PNG stores lengths and sizes; for
// example, 40 becomes 00 00 00 28.
void AppendBigEndian32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts only the data, while the checksum covers the type and the data together, so
// IEND with no data comes out as 12 bytes: a zero length, the type and its checksum.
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

// Compresses into a buffer of compressBound's worst-case size, then shrinks the string to the
// length that compress writes back into size.
std::string Packed(const std::string& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
  packed.resize(size);
  return packed;
}

// A PNG of the given IHDR fields whose image data is raw packed, split into chunks of at most
// chunk_size bytes.
std::string Png(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, uint8_t interlace,
                const std::string& raw, size_t chunk_size = 1 << 20) {
  // The thirteen IHDR data bytes are width, height, bit depth, colour type, compression and filter
  // methods both 0, then interlace.
  std::string ihdr;
  AppendBigEndian32(ihdr, width);
  AppendBigEndian32(ihdr, height);
  ihdr += static_cast<char>(depth);
  ihdr += static_cast<char>(colour);
  ihdr += '\0';
  ihdr += '\0';
  ihdr += static_cast<char>(interlace);
  // The 8-byte signature plus the 25-byte IHDR chunk make 33 bytes, so the first chunk after the
  // header starts at byte 33 in every picture built here, and the cases below cut and patch
  // relative to that offset.
  std::string png = "\x89PNG\r\n\x1a\n" + Chunk("IHDR", ihdr);
  const std::string packed = Packed(raw);
  // With the default chunk_size of 1 MiB the small test data fits in one IDAT; a chunk_size of 7
  // spreads the same stream over many chunks.
  for (size_t at = 0; at < packed.size(); at += chunk_size) {
    png += Chunk("IDAT", packed.substr(at, chunk_size));
  }
  return png + Chunk("IEND", "");
}

// What is wrong with the bytes at the given check, the header's own reason included.
MadeText DamageText(const std::string& bytes, PictureCheck check) {
  try {
    return CheckPngBytes(std::span(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   bytes.size()),
                         "x.png", check)
        .damage;
  } catch (const FileError& error) {
    // A header too damaged for CheckPngBytes to return a layout throws instead, so its reason is
    // wrapped here and the cases can expect text such as "header: truncated PNG header".
    return MadeText("header: {reason}", {MadeValue("reason", error.made_reason())});
  }
}

std::string Damage(const std::string& bytes, PictureCheck check) {
  return DamageText(bytes, check).English();
}

TEST(PngReaderTest, NamesWhatIsWrongWithADamagedPicture) {
  // 40x30 RGBA: 30 rows of a filter byte and 160 bytes.
  const std::string rows(size_t{30} * 161, '\0');
  // 40 pixels of 4 bytes give 160 bytes a row, plus the filter byte, 161; 30 rows make the 4830
  // bytes that the too-short and too-long cases measure against.
  const std::string good = Png(40, 30, 8, 6, 0, rows);
  // IEND is the last 12 bytes, so iend is the offset of its length field and iend - 1 is the last
  // checksum byte of the IDAT chunk before it.
  const size_t iend = good.size() - 12;
  std::string bad_crc = good;
  bad_crc[iend - 1] ^= 1;  // the last byte of the IDAT chunk's checksum
  std::string bad_type = good;
  // Byte 37 is the first type byte of the chunk that starts at 33; '!' is no letter, so that chunk
  // has no valid type.
  bad_type[33 + 4] = '!';
  // This chunk's framing and checksum are right but its data is no zlib stream, so only the image
  // data check reports it.
  const std::string broken_data =
      good.substr(0, 33) + Chunk("IDAT", "\xFF\xFF not zlib") + Chunk("IEND", "");
  const struct {
    const char* what;
    std::string bytes;
    std::string chunks;      // what generating says
    std::string image_data;  // what the check says
  } cases[] = {
      {"whole", good, "", ""},
      {"cut in the header", good.substr(0, 20), "header: truncated PNG header",
       "header: truncated PNG header"},
      {"cut after the header", good.substr(0, 33), "the file ends without an IEND chunk",
       "the file ends without an IEND chunk"},
      {"cut inside the next chunk's length", good.substr(0, 36),
       "the file ends inside a chunk's length or type",
       "the file ends inside a chunk's length or type"},
      {"cut in the image data", good.substr(0, 60), "the file ends inside the chunk IDAT",
       "the file ends inside the chunk IDAT"},
      {"cut in IEND", good.substr(0, good.size() - 2), "the file ends inside the chunk IEND",
       "the file ends inside the chunk IEND"},
      {"no IEND", good.substr(0, iend), "the file ends without an IEND chunk",
       "the file ends without an IEND chunk"},
      {"bad checksum", bad_crc, "the chunk IDAT has a wrong checksum",
       "the chunk IDAT has a wrong checksum"},
      {"no valid chunk type", bad_type, "the chunk at byte 33 has no valid type",
       "the chunk at byte 33 has no valid type"},
      {"no image data", good.substr(0, 33) + Chunk("IEND", ""), "no image data (IDAT chunk)",
       "no image data (IDAT chunk)"},
      {"broken image data", broken_data, "", "the image data is not valid compressed data"},
      {"image data too short", Png(40, 30, 8, 6, 0, rows.substr(0, size_t{29} * 161)), "",
       "the image data is too short: 4669 of 4830 bytes"},
      {"image data too long", Png(40, 30, 8, 6, 0, rows + '\0'), "",
       "the image data is too long: more than the 4830 bytes of its rows"},
      {"image data over many chunks", Png(40, 30, 8, 6, 0, rows, 7), "", ""},
      {"1-bit palette rows", Png(9, 2, 1, 3, 0, std::string(size_t{2} * 3, '\0')), "", ""},
      // Adam7: passes of 2x1, 1x1, 3x1, 2x2, 5x2, 5x4 and 10x3 pixels of 16-bit grey.
      {"interlaced", Png(10, 7, 16, 0, 1, std::string(5 + 3 + 7 + 10 + 22 + 44 + 63, '\0')),
       "", ""},
      {"a depth PNG does not allow", Png(4, 4, 5, 6, 0, std::string(size_t{4} * 17, '\0')), "",
       "colour type 6 with bit depth 5 and interlace method 0 is no PNG format"},
  };
  // The chunk level leaves the contents of IDAT unread, so broken, short, long or ill-formatted
  // image data shows up only in image_data. A cut at 20 keeps the signature but falls short of the
  // 33 header bytes. A cut at 36 ends inside the length field of the chunk at 33. The 4669 is 29
  // rows of 161. The interlaced data sums Adam7's seven passes of 2-byte pixels, each row with its
  // filter byte: 5+3+7+10+22+44+63.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Damage(c.bytes, PictureCheck::kChunks), c.chunks);
    EXPECT_EQ(Damage(c.bytes, PictureCheck::kImageData), c.image_data);
    // Every reason is a catalogue's, so a Japanese user reads it in Japanese.
    if (!c.image_data.empty() && !c.image_data.starts_with("header: ")) {
      // Only the image data reasons that DamageText did not wrap are rendered here, and their
      // Japanese rendering must differ from the English text.
      EXPECT_NE(RenderMadeText(Language::kJapanese, DamageText(c.bytes, PictureCheck::kImageData)),
                c.image_data);
    }
  }
}

// A damaged picture keeps the size its header gives, so that its other warnings still come.
TEST(PngReaderTest, ADamagedPictureKeepsItsSize) {
  // 48 RGBA pixels make rows of 193 bytes; cutting at 60 keeps the 33 header bytes and ends inside
  // the first IDAT chunk.
  const std::string cut = Png(48, 32, 8, 6, 0, std::string(size_t{32} * 193, '\0')).substr(0, 60);
  const PngLayout layout = CheckPngBytes(
      std::span(reinterpret_cast<const unsigned char*>(cut.data()), cut.size()), "x.png",
      PictureCheck::kImageData);
  // The width and height come from IHDR even though the image data check finds damage further on.
  EXPECT_EQ(layout.size.width, 48);
  EXPECT_EQ(layout.size.height, 32);
  EXPECT_FALSE(layout.damage.empty());
}

}  // namespace
