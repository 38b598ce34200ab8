#include "diagnosis/picture_sizes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "base/name_index.h"
#include "test_support/test_folder.h"

namespace {

// A folder large enough to be read by two threads: every picture is read once, into its own
// entry, and the broken and the damaged ones, wherever they fall, are given with their reasons;
// a damaged one keeps its size.
TEST(PictureSizesTest, LargeFolderOnDiskIsReadWhole) {
  TempFolder folder;
  const std::string picture = MakePngBytes(4, 3);
  const std::string other = MakePngBytes(5, 3);
  const std::string cut = picture.substr(0, picture.size() - 4);
  folder.AddPng("base.png", 4, 3);
  constexpr int kCount = 3000;
  for (int i = 0; i < kCount; ++i) {
    const std::string name = "p" + std::to_string(10000 + i) + ".png";
    folder.AddFile(name, i % 997 == 0   ? ""
                         : i % 500 == 0 ? other
                         : i % 701 == 0 ? cut
                                        : picture);
  }
  DiskFolderAccess disk;
  const ScannedFolder scanned = ScanPartFolder(folder.path(), disk);
  ASSERT_EQ(scanned.names.size(), size_t{kCount} + 1);
  const PictureSizes sizes = ReadSizes(scanned, NameIndex(scanned.names), disk);

  std::map<size_t, std::string> broken;
  for (size_t i = 0; i < scanned.names.size(); ++i) {
    const std::string_view name = scanned.names[i];
    if (name == "base.png") {
      EXPECT_EQ(sizes.Of(i)->width, 4);
      continue;
    }
    const int number = std::stoi(std::string(name.substr(1))) - 10000;
    if (number % 997 == 0) {
      broken.emplace(i, "not a PNG file");
      EXPECT_FALSE(sizes.Of(i)) << name;
    } else {
      if (number % 701 == 0) broken.emplace(i, "the file ends inside the chunk IEND");
      ASSERT_TRUE(sizes.Of(i)) << name;
      EXPECT_EQ(sizes.Of(i)->width, number % 500 == 0 ? 5 : 4) << name;
    }
  }
  std::map<size_t, std::string> read_errors;
  for (const auto& [i, reason] : sizes.read_errors) read_errors.emplace(i, reason.English());
  EXPECT_EQ(read_errors, broken);
  EXPECT_EQ(sizes.of.size(), scanned.names.size() - 4);  // the four empty files have no size
  EXPECT_TRUE(std::is_sorted(sizes.of.begin(), sizes.of.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));
}

}  // namespace
