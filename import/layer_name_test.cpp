/*
 * Checks ParseLayerName against hand-written cases. It then checks that names typed as painters
 * type them, once parsed, map to the expected eye frames and mouth shapes. Finally it checks that
 * the README's table of painters' words and PainterWordRows list the same words for the same
 * slots. The README test reads the table between two marker comments, splits rows on "|", and
 * applies a different check for each kind of row.
 */
#include "import/layer_name.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

#include "import/painter_words.h"
#include "import/part_name_role.h"
#include "import/place_words.h"
#include "test_support/test_folder.h"

namespace {

TEST(LayerNameTest, MarksAndCompatibilityFormsComeOff) {
  // name is the layer name as typed. words, choice and shown are the expected LayerName fields.
  struct Case {
    const char* name;
    const char* words;
    bool choice;
    bool shown;
  };
  // In "  *通常 のコピー 2 " the spaces are trimmed, the * sets choice_mark, and the number and then the
  // copy suffix come off. "copy" alone stays because CutCopySuffix needs a leading space and some
  // text left before the suffix. "＊半目" shows that normalization to ASCII happens before the marks
  // are read.
  const Case kCases[] = {
      {"*開き", "開き", true, false},
      {"!目", "目", false, true},
      {"  *通常 のコピー 2 ", "通常", true, false},
      {"brow copy", "brow", false, false},
      {"口 コピー", "口", false, false},
      {"*あ:flipx", "あ", true, false},
      {"hair:flipxy", "hair", false, false},
      {"ｅｙｅ＿ｏｐｅｎ", "eye_open", false, false},
      {"ﾒｶﾞﾈ", "メガネ", false, false},
      {"ﾊﾟﾝﾀﾞ", "パンダ", false, false},
      {"表情　①", "表情 1", false, false},
      {"㈱", "(株)", false, false},
      {"＊半目", "半目", true, false},
      {"copy", "copy", false, false},
  };
  for (const Case& c : kCases) {
    const LayerName name = ParseLayerName(c.name);
    EXPECT_EQ(name.words, c.words) << c.name;
    EXPECT_EQ(name.choice_mark, c.choice) << c.name;
    EXPECT_EQ(name.always_shown, c.shown) << c.name;
  }
}

TEST(LayerNameTest, PaintersWordsNameFramesAndShapes) {
  // Layer names as painters type them: each goes through ParseLayerName first.
  const std::pair<Slot, std::vector<const char*>> kEyes[] = {
      {Slot::kEyeOpen, {"開き", "開", "あけ", "通常", "*目開け", "開け目", "開き目"}},
      {Slot::kEyeThin, {"半目", "半開き", "ほぼ閉じ"}},
      {Slot::kEyeClose, {"閉じ", "閉", "つぶり", "close", "目閉じ", "閉じ目"}},
      {Slot::kDarkEyeOpen, {"ハイライトなし", "ハイライト無し", "ﾊｲﾗｲﾄなし", "ﾉｰﾊｲﾗｲﾄ"}},
      {Slot::kDarkEyeThin, {"半目ハイライトなし"}},
  };
  for (const auto& [slot, names] : kEyes) {
    for (const char* name : names) {
      // Each name is parsed first, so half-width and full-width forms reach EyeFrameSlot already
      // normalized.
      EXPECT_EQ(EyeFrameSlot(ParseLayerName(name).words), slot) << name;
    }
  }
  const std::pair<Slot, std::vector<const char*>> kMouths[] = {
      {Slot::kMouthA, {"あ", "ア", "ｱ", "a"}},
      {Slot::kMouthAA, {"ああ"}},
      {Slot::kMouthI, {"い", "ｲ"}},
      {Slot::kMouthU, {"う", "ｳ"}},
      {Slot::kMouthE, {"え", "ｴ"}},
      {Slot::kMouthO, {"お", "ｵ"}},
      {Slot::kMouthNN, {"ん", "ﾝ", "閉", "むっ", "口閉じ", "閉じ口"}},
  };
  for (const auto& [slot, names] : kMouths) {
    for (const char* name : names) {
      EXPECT_EQ(MouthShapeSlot(ParseLayerName(name).words), slot) << name;
    }
  }
  // A word of one group names nothing in the other; a lip-flap preview word is no shape.
  for (const char* word : {"ウインク", "あ", "ン", "eye_open"}) EXPECT_FALSE(EyeFrameSlot(word));
  for (const char* word : {"開き", "目閉じ", "通常"}) EXPECT_FALSE(MouthShapeSlot(word)) << word;
  for (const char* word : {"目", "eye", "め", "eyes"}) EXPECT_TRUE(IsEyeGroupWord(word)) << word;
  for (const char* word : {"口", "mouth", "くち"}) EXPECT_TRUE(IsMouthGroupWord(word)) << word;
  EXPECT_TRUE(IsDefaultChoiceWord("通常"));
  EXPECT_EQ(RoleOfPartFileName("brow_angry_p"), PartNameRole::kPreview);
  EXPECT_EQ(RoleOfPartFileName("前"), PartNameRole::kFore);
}

}  // namespace

namespace {

// Returns the text between each pair of backticks: "`a` or `b`" gives {"a", "b"}. After a pair, at
// moves to the closing backtick, so the next search starts past it.
std::vector<std::string> Quoted(const std::string& cell) {
  std::vector<std::string> words;
  for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at + 1)) {
    const size_t end = cell.find('`', at + 1);
    words.push_back(cell.substr(at + 1, end - at - 1));
    at = end;
  }
  return words;
}

// The README's table of painters' words is the program's: every word of it names what its row
// says, in both scripts of file names, and every word of the program's table is in it.
TEST(LayerNameTest, ReadmeTableOfPaintersWordsIsTheProgramsOwn) {
  const std::string readme = ReadFileBytes(LQX_README);
  const size_t begin = readme.find("<!-- painter words -->");
  const size_t end = readme.find("<!-- end painter words -->");
  ASSERT_NE(begin, std::string::npos);
  std::istringstream table(readme.substr(begin, end - begin));
  int rows = 0;
  std::set<std::pair<Slot, std::string>> readme_words;
  for (std::string line; std::getline(table, line);) {
    std::vector<std::string> cells;
    // Cells are taken between successive "|"s from the second character on, so "| a | b | c |"
    // gives three cells. Rows with any other count, or with no backtick in the second cell, such
    // as headers and separators, are skipped.
    for (size_t at = 1, next; (next = line.find('|', at)) != std::string::npos; at = next + 1) {
      cells.push_back(line.substr(at, next - at));
    }
    if (cells.size() != 3 || cells[1].find('`') == std::string::npos) continue;
    ++rows;
    const std::vector<std::string> becomes = Quoted(cells[2]);
    for (const std::string& word : Quoted(cells[1])) {
      const std::string row = cells[0];
      // The first cell's text picks the check applied to every quoted word in the second cell.
      if (row.find("eye group") != std::string::npos) {
        EXPECT_TRUE(IsEyeGroupWord(word)) << word;
      } else if (row.find("mouth group") != std::string::npos) {
        EXPECT_TRUE(IsMouthGroupWord(word)) << word;
      } else if (row.find("marks") != std::string::npos) {
        // Leading marks are tested before "x" and the other marks after it. Copy suffixes are also
        // tested with a number after them, which ":flip" marks do not allow.
        const bool leading = word == "*" || word == "!";
        EXPECT_EQ(ParseLayerName(leading ? word + "x" : "x" + word).words, "x") << word;
        if (word.find(":flip") == std::string::npos && !leading) {  // copies may be numbered
          EXPECT_EQ(ParseLayerName("x" + word + " 2").words, "x") << word;
        }
      } else {
        // Any other row names frames or shapes. Its third cell must quote two file names, Latin
        // then Japanese, matching PlaceFileName for the parsed word's slot.
        const std::string words = ParseLayerName(word).words;
        const std::optional<Slot> slot =
            row.find("eye") != std::string::npos ? EyeFrameSlot(words) : MouthShapeSlot(words);
        ASSERT_TRUE(slot.has_value()) << word;
        ASSERT_EQ(becomes.size(), 2U) << row;
        EXPECT_EQ(PlaceFileName(*slot, NameScript::kLatin).name + ".png", becomes[0]) << word;
        EXPECT_EQ(PlaceFileName(*slot, NameScript::kJapanese).name + ".png", becomes[1]) << word;
        readme_words.emplace(*slot, words);
      }
    }
  }
  // The table must have exactly 14 rows that carry quoted words.
  EXPECT_EQ(rows, 14);
  std::set<std::pair<Slot, std::string>> program_words;
  for (const PainterWordRow& row : PainterWordRows()) {
    for (const std::string_view word : row.words) program_words.emplace(row.slot, word);
  }
  // Comparing the two sets checks both directions: no README word is missing from the program's
  // table, and no program word is missing from the README.
  EXPECT_EQ(readme_words, program_words);
}

}  // namespace
