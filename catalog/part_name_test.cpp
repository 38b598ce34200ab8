/*
 * Table test of SplitPartName. Each case gives a name, the expected count and all three pieces,
 * covering relative paths, leading, trailing and doubled underscores, extra dots, the empty name
 * and multi-byte UTF-8 words. On POSIX builds "\" and ":" stay inside a piece.
 */
#include "catalog/part_name.h"

#include <gtest/gtest.h>

namespace {

// An absent piece is written as "", since an empty view compares equal to it.
struct SplitCase {
  const char* name;
  int count;
  const char* first;
  const char* second;
  const char* third;
};

TEST(SplitPartNameTest, CutsNamesAndRelativePaths) {
  const SplitCase cases[] = {
      {"base.png", 1, "base", "", ""},
      {"eye_open.png", 2, "eye", "open", ""},
      {"目_開目_プレビュー.png", 3, "目", "開目", "プレビュー"},
      {"hair_long_side_part.png", 3, "hair", "long", "side_part"},
      {"Chara/eye_close.png", 2, "eye", "close", ""},
      {"/eye_close.png", 2, "eye", "close", ""},
      {"my_chara/eye_close.png", 2, "eye", "close", ""},
      {"a/b_c/eye_close.png", 2, "eye", "close", ""},
      {"eye_open.old.png", 2, "eye", "open.old", ""},
      {"eye_open", 2, "eye", "open", ""},
      {"_open.png", 2, "", "open", ""},
      {"eye_.png", 2, "eye", "", ""},
      {"eye__x.png", 3, "eye", "", "x"},
      {".png", 1, "", "", ""},
      {"", 1, "", "", ""},
      {"EYE_OPEN.png", 2, "EYE", "OPEN", ""},
      // A multi-byte character is never cut: "ダ" and "点" are whole pieces in UTF-8.
      {"ダ_点_神.png", 3, "ダ", "点", "神"},
#ifndef _WIN32
      // On POSIX "\" and ":" are ordinary file-name characters.
      {"c:eye_open.png", 2, "c:eye", "open", ""},
      {"a\\eye_open.png", 2, "a\\eye", "open", ""},
#endif
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The pieces are views into c.name, a string literal, so they stay valid while they are
    // compared.
    const PartPieces pieces = SplitPartName(c.name);
    EXPECT_EQ(pieces.count, c.count);
    EXPECT_EQ(pieces.first, c.first);
    EXPECT_EQ(pieces.second, c.second);
    EXPECT_EQ(pieces.third, c.third);
  }
}

}  // namespace
