/*
 * Tests the zip reader against archives built in memory by test_zip::Zip. Good archives must give
 * back their stored and deflated members byte for byte; damaged ones, edited a field at a time,
 * must give back their problem as English text naming the file "s.mxl". Read performs the two
 * calls a caller makes, the directory first and then one member, and turns any problem into the
 * returned string, so each case is one string comparison.
 */
#include "song/zip_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "song/song_reading.h"
#include "song/zip_test_writer.h"

namespace {

// The member's bytes, or its problem in English.
std::string Read(const std::string& archive, size_t member = 0, uint64_t max_bytes = 1 << 20) {
  // A directory problem ends the read before any member is looked at; WithFile fills "{file}" with
  // the name the expected texts use.
  const ZipDirectory directory = ReadZipDirectory(archive);
  if (!directory.problem.empty()) return WithFile(directory.problem, "s.mxl").English();
  if (member >= directory.members.size()) return "no member";
  const ZipContent content = ReadZipMember(archive, directory.members[member], max_bytes);
  if (!content.problem.empty()) return WithFile(content.problem, "s.mxl").English();
  return content.bytes;
}

// Writes value little-endian, as zip fields are stored, over four bytes that must already exist at
// at.
void Set32(std::string& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TEST(ZipReaderTest, ReadsStoredAndDeflatedMembersPastAComment) {
  const std::string text(5000, 'a');
  // The comment holds the end-of-directory signature after the real end record, so a reader that
  // took the last occurrence of the signature as the end record would land inside the comment.
  const std::string archive = test_zip::Zip(
      {{"META-INF/container.xml", "<container/>", false}, {"score.xml", text + "ら", true}},
      "a comment holding PK\x05\x06 as bytes");
  const ZipDirectory directory = ReadZipDirectory(archive);
  ASSERT_TRUE(directory.problem.empty());
  ASSERT_EQ(directory.members.size(), 2u);
  EXPECT_EQ(directory.members[1].name, "score.xml");
  EXPECT_EQ(Read(archive, 0), "<container/>");
  EXPECT_EQ(Read(archive, 1), text + "ら");
  // A deflated member with no bytes must read back as an empty string, not as a problem.
  EXPECT_EQ(Read(test_zip::Zip({{"empty", "", true}})), "");
}

TEST(ZipReaderTest, NamesWhatIsDamagedWithoutTrustingItsSizes) {
  const std::string good = test_zip::Zip({{"s.xml", std::string(3000, 'x') + "end", true}});
  // Offset of the first directory entry; the edits below add its field offsets: +10 method, +16
  // CRC, +20 packed size, +24 unpacked size.
  const size_t entry = test_zip::FirstEntry(good);
  const auto edited = [&](size_t at, uint32_t value) {
    std::string bytes = good;
    Set32(bytes, at, value);
    return bytes;
  };
  std::string flipped_data = good;
  // Byte 40 lies past the 30-byte local header and the 5-byte name, so the flip lands in the
  // deflated data.
  flipped_data[40] = static_cast<char>(flipped_data[40] ^ 0x55);
  std::string stored = test_zip::Zip({{"s.xml", "stored", false}});
  stored[35] = 'X';  // in the data, after the 30-byte header and the name
  // In the directory case, good has no comment, so its 22-byte end record starts at good.size() -
  // 22, and its directory-offset field (record start + 16) is at good.size() - 6. The expected
  // byte is therefore the start of the end record.
  const struct {
    const char* name;
    std::string archive;
    std::string expected;
  } cases[] = {
      {"no zip at all", "<score-partwise/>", "s.mxl is not a zip archive"},
      {"cut short: no directory", good.substr(0, good.size() - 30), "s.mxl is not a zip archive"},
      {"more packed bytes than the archive holds", edited(entry + 20, 100000),
       "s.mxl, byte 0: s.xml in the zip archive is damaged"},
      {"a directory past its end", edited(good.size() - 6, 0x7FFFFFF0),
       "s.mxl, byte " + std::to_string(good.size() - 22) +
           ": the zip archive's list of members is damaged"},
      {"the stored bytes changed: their CRC differs", stored,
       "s.mxl, byte 0: s.xml in the zip archive is damaged"},
      {"the deflated bytes changed", flipped_data,
       "s.mxl, byte 0: s.xml in the zip archive is damaged"},
      {"a CRC that is wrong", edited(entry + 16, 0x12345678),
       "s.mxl, byte 0: s.xml in the zip archive is damaged"},
      {"inflating to more than it says", edited(entry + 24, 100),
       "s.mxl, byte 0: s.xml in the zip archive is damaged"},
      {"saying more than its packed bytes can hold", edited(entry + 24, 1 << 20),
       "s.mxl, byte 0: s.xml in the zip archive is damaged"},
      {"saying more than the limit", edited(entry + 24, 0xFFFFFFFF),
       "s.mxl: s.xml in the zip archive is larger than 1 MiB"},
      {"a method other than stored or deflated", edited(entry + 10, 12),
       "s.mxl: s.xml in the zip archive is stored in a way this program does not read"},
  };
  // Each case reads member 0 under Read's 1 MiB limit, which is why the size 0xFFFFFFFF case names
  // 1 MiB; the case name is printed on a mismatch.
  for (const auto& c : cases) EXPECT_EQ(Read(c.archive), c.expected) << c.name;
}

}  // namespace
