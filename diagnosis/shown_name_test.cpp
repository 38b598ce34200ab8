#include "diagnosis/shown_name.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownNameTest, ControlsAndStrayBytesBecomeVisible) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"目_開目.png", "目_開目.png"},
      {"a\x1b[31mred.png", "a\\x1b[31mred.png"},
      {"tab\there\nline\r.png", "tab\\x09here\\x0aline\\x0d.png"},
      {"del\x7f.png", "del\\x7f.png"},
      {"c1\xc2\x9b.png", "c1\\u009b.png"},              // U+009B, the one-byte CSI
      {"rtl\xe2\x80\xaegnp.exe", "rtl\\u202egnp.exe"},  // U+202E reorders what follows
      {"a\xe2\x80\x8b" "b.png", "a\\u200bb.png"},        // U+200B, a zero-width space
      {"bom\xef\xbb\xbf.png", "bom\\ufeff.png"},        // U+FEFF shows nothing
      {"\x96\xda_\x8aJ.png", "\\x96\\xda_\\x8aJ.png"},  // not UTF-8
      {"cut\xe3\x81.png", "cut\\xe3\\x81.png"},         // a character cut short
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownName(c.name), c.shown) << c.shown;
    EXPECT_EQ(ShownName(ShownName(c.name)), c.shown) << "shown twice: " << c.shown;
  }
}

TEST(ShownNameTest, ReadsShiftJisNamesOfTheCommonRange) {
  const struct {
    std::string bytes;
    std::optional<std::string> reading;
  } cases[] = {
      // The bytes a Japanese Windows zip stores for these names.
      {"\x96\xda_\x8aJ\x96\xda.png", "目_開目.png"},
      {"\x8c\xfb_\x82\xa0.png", "口_あ.png"},
      {"\x96\xda_\x8aJ\x96\xda\x81\x69\x88\xc3\x81\x6a.png", "目_開目（暗）.png"},
      {"\x83\x78\x81\x5b\x83\x58.png", "ベース.png"},
      {"\x83\x80\x83\x4c.png", "ムキ.png"},  // both halves of the katakana row
      {"\xb2\xd7\xbd\xc4.png", "ｲﾗｽﾄ.png"},  // half-width katakana
      {"\x82\x60\x82\x81\x82\x4f.png", "Ａａ０.png"},
      {"\x96\xda_\x8a", std::nullopt},  // a lead byte at the end
      {"\xff.png", std::nullopt},       // no Shift_JIS byte
      {"\x9f\x40.png", std::nullopt},   // a kanji outside the table
      {"a\x01.png", std::nullopt},      // a control is no name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShiftJisReading(c.bytes), c.reading) << ShownName(c.bytes);
  }
}

}  // namespace
