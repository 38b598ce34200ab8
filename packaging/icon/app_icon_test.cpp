/*
 * Checks that the committed theme PNGs and the Windows .ico hold what DrawAppIcon draws now,
 * comparing them through PngPictureContent rather than byte for byte, and that EncodeIco writes
 * the exact directory layout. BigEndian32 reads PNG header fields, and LittleEndian reads ICO
 * fields.
 */
#include "packaging/icon/app_icon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>

#include "base/platform_file.h"
#include "examples/png_writer.h"
#include "packaging/icon/ico_writer.h"
#include "test_support/png_content.h"
#include "test_support/test_folder.h"

namespace {

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

uint32_t LittleEndian(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

std::string DrawnPng(int size) { return EncodePng(DrawAppIcon(size)); }

// The committed icons must be what the drawing program draws now: a change to the drawing that
// was not followed by a redraw shows up here
// (build/packaging/draw_icons packaging/icons win/LQXGenerator.ico).
TEST(AppIconTest, CommittedThemeIconsAreWhatTheProgramDraws) {
  const std::filesystem::path folder = LQX_ICON_DIR;
  std::set<std::string> drawn_paths;
  for (const int size : kIconThemeSizes) {
    const std::string path = IconThemePath(size, "LQXGenerator");
    drawn_paths.insert(path);
    const std::string drawn = DrawnPng(size);
    // Bytes 16 to 19 of a PNG are the IHDR width: 8 signature bytes, then 4 of chunk length and 4
    // of chunk type.
    EXPECT_EQ(BigEndian32(drawn, 16), static_cast<uint32_t>(size)) << path;
    EXPECT_TRUE(PngPictureContent(ReadFileBytes(Utf8OfPath(folder / path))) ==
                PngPictureContent(drawn))
        << path << " differs from its drawing; redraw the icons";
  }
  std::set<std::string> committed_paths;
  // Any extra file under the folder, such as an icon at a size no longer drawn, makes the two sets
  // differ.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      committed_paths.insert(entry.path().lexically_relative(folder).generic_string());
    }
  }
  EXPECT_EQ(committed_paths, drawn_paths);
}

TEST(AppIconTest, CommittedWindowsIconHoldsTheSameDrawings) {
  const std::string ico = ReadFileBytes(LQX_WINDOWS_ICON);
  ASSERT_GE(ico.size(), 6U);
  // The ICO header: reserved 0, type 1 for an icon, then the number of pictures.
  EXPECT_EQ(LittleEndian(ico, 0, 2), 0U);
  EXPECT_EQ(LittleEndian(ico, 2, 2), 1U);
  ASSERT_EQ(LittleEndian(ico, 4, 2), kWindowsIconSizes.size());
  ASSERT_GE(ico.size(), 6 + 16 * kWindowsIconSizes.size());
  for (size_t i = 0; i < kWindowsIconSizes.size(); ++i) {
    const int size = kWindowsIconSizes[i];
    const size_t entry = 6 + 16 * i;
    // Sizes are checked in the order of kWindowsIconSizes; 256 is stored as 0 in the width byte.
    EXPECT_EQ(LittleEndian(ico, entry, 1), static_cast<uint32_t>(size % 256)) << size;
    const uint32_t length = LittleEndian(ico, entry + 8, 4);
    const uint32_t offset = LittleEndian(ico, entry + 12, 4);
    // Widened to size_t, so the sum cannot wrap around in 32 bits before the bounds check.
    ASSERT_LE(size_t{offset} + length, ico.size()) << size;
    EXPECT_TRUE(PngPictureContent(ico.substr(offset, length)) == PngPictureContent(DrawnPng(size)))
        << "the " << size
        << " pixel picture of the .ico differs from its drawing; redraw the icons";
  }
}

// The directory bytes exactly: a reader that finds a wrong offset or size shows no icon at all.
TEST(IcoWriterTest, WritesDirectoryThenPicturesInOrder) {
  // Worked through: the directory takes 6 + 16 * 2 = 38 bytes, so "ab" starts at 0x26 with length
  // 2 and "cde" at 38 + 2 = 0x28 with length 3; side 256 is written as 0.
  const std::string ico = EncodeIco({{16, "ab"}, {256, "cde"}});
  const std::string expected = std::string("\0\0\1\0\2\0", 6) +
                               std::string("\x10\x10\0\0\1\0\x20\0\2\0\0\0\x26\0\0\0", 16) +
                               std::string("\0\0\0\0\1\0\x20\0\3\0\0\0\x28\0\0\0", 16) + "abcde";
  EXPECT_EQ(ico, expected);
}

TEST(IcoWriterTest, RejectsSidesAWindowsIconCannotHold) {
  // The two sides just outside the range 1 to 256.
  for (const int size : {0, 257}) {
    EXPECT_THROW(EncodeIco({{size, "png"}}), std::invalid_argument) << size;
  }
}

}  // namespace
