/*
 * Tests ParsePngHeader on good bytes, on a table of damaged headers and on out-of-range sizes,
 * comparing each thrown FileError's reason text. It also tests ReadPngSize on files in a temporary
 * folder. Parse turns a throw into an empty optional and hands the reason back through its out
 * parameter.
 */
#include "catalog/png_size.h"

#include <gtest/gtest.h>

#include "base/file_error.h"
#include "test_support/test_folder.h"

namespace {

// reason is written only when parsing fails, so a caller that reuses it keeps the earlier text
// after a success.
std::optional<PngSize> Parse(const std::string& bytes, std::string& reason) {
  try {
    return ParsePngHeader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                          "x.png");
  } catch (const FileError& error) {
    reason = error.reason();
    return std::nullopt;
  }
}

TEST(PngSizeTest, ReadsWidthAndHeightFromIhdr) {
  std::string reason;
  const auto size = Parse(MakePngBytes(480, 640), reason);
  ASSERT_TRUE(size) << reason;
  EXPECT_EQ(size->width, 480);
  EXPECT_EQ(size->height, 640);
}

TEST(PngSizeTest, RejectsMalformedHeadersWithAReason) {
  const std::string good = MakePngBytes(3, 4);
  std::string wrong_type = good;
  // Bytes 12 to 15 are IHDR's type field, right after the signature and the 4-byte length.
  wrong_type.replace(12, 4, "IDAT");
  std::string wrong_length = good;
  // Byte 11 is the low byte of the big-endian length, so the length reads 12.
  wrong_length[11] = 12;
  std::string corrupted = good;
  // Byte 20 lies in the IHDR data that the checksum covers, so flipping one bit makes the stored
  // checksum disagree.
  corrupted[20] ^= 1;  // a width byte; the checksum no longer fits
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a PNG file"},
      {"text", "hello, I am not a picture at all, honestly", "not a PNG file"},
      {"signature only", good.substr(0, 8), "truncated PNG header"},
      {"cut inside IHDR", good.substr(0, 32), "truncated PNG header"},
      {"other first chunk", wrong_type, "first chunk is not IHDR"},
      {"IHDR length", wrong_length, "IHDR chunk length is 12, not 13"},
      {"checksum", corrupted, "IHDR checksum mismatch"},
  };
  // The 32-byte case is one byte short of kPngHeaderBytes, so it fails as truncated before any
  // chunk field is read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reason;
    EXPECT_FALSE(Parse(c.bytes, reason));
    EXPECT_EQ(reason, c.reason);
  }
  // A zero width with a checksum that fits is still out of range.
  std::string reason;
  EXPECT_FALSE(Parse(MakePngHeaderBytes(0, 5), reason));
  EXPECT_EQ(reason, "image width 0 is out of range (1 to 2147483647)");
  // 0x80000000 is one more than the largest allowed value, so the height is rejected.
  EXPECT_FALSE(Parse(MakePngHeaderBytes(5, 0x80000000u), reason));
  EXPECT_EQ(reason, "image height 2147483648 is out of range (1 to 2147483647)");
  // 2147483647 is the upper bound itself and is accepted.
  EXPECT_TRUE(Parse(MakePngHeaderBytes(1, 0x7FFFFFFFu), reason));
}

TEST(PngSizeTest, FileErrorsNameTheFile) {
  TempFolder folder;
  folder.AddFile("text.png", "just text");
  try {
    // "just text" has 9 bytes, fewer than 33; the short read still reaches ParsePngHeader, whose
    // signature test fails.
    ReadPngSize(folder.File("text.png"));
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), folder.File("text.png"));
    EXPECT_EQ(error.reason(), "not a PNG file");
  }
  try {
    ReadPngSize(folder.File("missing.png"));
    FAIL() << "no error";
  } catch (const FileError& error) {
    // The reason is the system's text for the error code of the failed open.
    EXPECT_EQ(error.reason(), "No such file or directory");
  }
}

}  // namespace
