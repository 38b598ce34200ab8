#include "import/layer_name.h"

#include <gtest/gtest.h>

#include <sstream>

#include "import/painter_words.h"
#include "import/part_name_role.h"
#include "test_support/test_folder.h"

namespace {

TEST(LayerNameTest, MarksAndCompatibilityFormsComeOff) {
  struct Case {
    const char* name;
    const char* words;
    bool choice;
    bool shown;
  };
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
  const std::pair<const char*, const char*> kEyes[] = {
      {"開き", "eye_open"},     {"開", "eye_open"},     {"あけ", "eye_open"},
      {"通常", "eye_open"},     {"半目", "eye_thin"},   {"半開き", "eye_thin"},
      {"ほぼ閉じ", "eye_thin"}, {"閉じ", "eye_close"},  {"閉", "eye_close"},
      {"つぶり", "eye_close"},  {"close", "eye_close"},
  };
  for (const auto& [words, file] : kEyes) EXPECT_EQ(EyeFrameFileName(words), file) << words;
  const std::pair<const char*, const char*> kMouths[] = {
      {"あ", "mouth_a"}, {"い", "mouth_i"},   {"う", "mouth_u"},
      {"え", "mouth_e"}, {"お", "mouth_o"},   {"ん", "mouth_n"},
      {"閉", "mouth_n"}, {"むっ", "mouth_n"}, {"a", "mouth_a"},
  };
  for (const auto& [words, file] : kMouths) EXPECT_EQ(MouthShapeFileName(words), file) << words;
  EXPECT_FALSE(EyeFrameFileName("ウインク"));
  for (const char* word : {"目", "eye", "め", "eyes"}) EXPECT_TRUE(IsEyeGroupWord(word)) << word;
  for (const char* word : {"口", "mouth", "くち"}) EXPECT_TRUE(IsMouthGroupWord(word)) << word;
  EXPECT_TRUE(IsDefaultChoiceWord("通常"));
  EXPECT_EQ(RoleOfPartFileName("brow_angry_p"), PartNameRole::kPreview);
  EXPECT_EQ(RoleOfPartFileName("前"), PartNameRole::kFore);
}

}  // namespace

namespace {

std::vector<std::string> Quoted(const std::string& cell) {
  std::vector<std::string> words;
  for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at + 1)) {
    const size_t end = cell.find('`', at + 1);
    words.push_back(cell.substr(at + 1, end - at - 1));
    at = end;
  }
  return words;
}

// Every word of the README's table of painters' words names what its row says.
TEST(LayerNameTest, ReadmeTableOfPaintersWordsIsTheProgramsOwn) {
  const std::string readme = ReadFileBytes(LQX_README);
  const size_t begin = readme.find("<!-- painter words -->");
  const size_t end = readme.find("<!-- end painter words -->");
  ASSERT_NE(begin, std::string::npos);
  std::istringstream table(readme.substr(begin, end - begin));
  int rows = 0;
  for (std::string line; std::getline(table, line);) {
    std::vector<std::string> cells;
    for (size_t at = 1, next; (next = line.find('|', at)) != std::string::npos; at = next + 1) {
      cells.push_back(line.substr(at, next - at));
    }
    if (cells.size() != 3 || cells[1].find('`') == std::string::npos) continue;
    ++rows;
    const std::vector<std::string> becomes = Quoted(cells[2]);
    for (const std::string& word : Quoted(cells[1])) {
      const std::string row = cells[0];
      if (row.find("eye group") != std::string::npos) {
        EXPECT_TRUE(IsEyeGroupWord(word)) << word;
      } else if (row.find("mouth group") != std::string::npos) {
        EXPECT_TRUE(IsMouthGroupWord(word)) << word;
      } else if (row.find("marks") != std::string::npos) {
        const bool leading = word == "*" || word == "!";
        EXPECT_EQ(ParseLayerName(leading ? word + "x" : "x" + word).words, "x") << word;
        if (word.find(":flip") == std::string::npos && !leading) {  // copies may be numbered
          EXPECT_EQ(ParseLayerName("x" + word + " 2").words, "x") << word;
        }
      } else if (row.find("eye") != std::string::npos) {
        EXPECT_EQ(EyeFrameFileName(word).value_or("") + ".png", becomes.at(0)) << word;
      } else if (row.find("mouth shapes") != std::string::npos) {
        EXPECT_TRUE(MouthShapeFileName(word).has_value()) << word;
      } else {
        EXPECT_EQ(MouthShapeFileName(word).value_or("") + ".png", becomes.at(0)) << word;
      }
    }
  }
  EXPECT_EQ(rows, 8);
}

}  // namespace
