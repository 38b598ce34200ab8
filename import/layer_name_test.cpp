#include "import/layer_name.h"

#include <gtest/gtest.h>

#include "import/painter_words.h"
#include "import/part_name_role.h"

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
  EXPECT_EQ(RoleOfPartFileName("brow_angry_p"), PartRoleKind::kPreview);
  EXPECT_EQ(RoleOfPartFileName("前"), PartRoleKind::kFore);
}

}  // namespace
