// The document shows each group's default choice, or none of a group without one: where the
// painting shows another, the import says how many pixels of the character differ and where.

#include "import/shown_choice_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "import/import_warning_texts.h"
#include "import/painting_import.h"
#include "import/test_painting.h"
#include "layered/psd_reader.h"
#include "test_support/test_folder.h"

namespace {

constexpr int32_t kSide = 40;
constexpr LayerRect kShort{5, 5, 8, 25};  // 3 x 20 pixels
constexpr LayerRect kLong{5, 5, 10, 25};  // the short one and 2 x 20 pixels below it

struct Choice {
  const char* name;
  LayerRect rect;
  bool hidden;
};

// A skin and a hat group of choices, each a dark red rectangle.
std::string PaintingBytes(const std::vector<Choice>& choices) {
  TestPainting painting;
  painting.width = painting.height = kSide;
  TestPicture skin = BlankTestPicture(kSide);
  FillTestPicture(skin, {0, 0, kSide, kSide}, 230, 200, 180);
  painting.layers = {TestPictureLayer("肌", skin)};
  std::vector<TestLayer> hats;
  for (const Choice& choice : choices) {
    TestPicture picture = BlankTestPicture(kSide);
    FillTestPicture(picture, choice.rect, 120, 20, 30);
    hats.push_back(TestPictureLayer(choice.name, picture, choice.hidden));
  }
  AppendTestGroup(painting.layers, "hat", hats);
  return WritePainting(painting);
}

TEST(ShownChoiceCheck, SaysWhereTheDefaultChoiceDiffersFromTheShownOne) {
  const struct {
    const char* what;
    std::vector<Choice> choices;
    const char* shown;  // nullptr: no difference
    const char* by_default;
    int64_t pixels;
    LayerRect where;
  } kCases[] = {
      {"the default shown", {{"*long", kLong, true}, {"*通常", kShort, false}}, nullptr, "", 0, {}},
      {"another shown: only the rows the short one lacks differ",
       {{"*long", kLong, false}, {"*通常", kShort, true}},
       "hat/*long",
       "hat/*通常",
       40,
       {8, 5, 10, 25}},
      {"another shown besides the default",
       {{"*long", kLong, false}, {"*normal", kShort, false}},
       "hat/*long",
       "hat/*normal",
       40,
       {8, 5, 10, 25}},
      {"another shown, the same picture as the default",
       {{"*long", kShort, false}, {"*通常", kShort, true}},
       nullptr,
       "",
       0,
       {}},
      {"no default word, one shown: the document shows none of the group",
       {{"*long", kLong, false}, {"*short", kShort, true}},
       "hat/*long",
       "",
       100,
       kLong},
      {"no default word, none shown",
       {{"*long", kLong, true}, {"*short", kShort, true}},
       nullptr,
       "",
       0,
       {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Pixels left stored point into the bytes, which must outlive the file.
    const std::string bytes = PaintingBytes(c.choices);
    const LayeredFile file = ParseLayeredFile(bytes, "p.psd", {}, {.leave_pixels_stored = true});
    const std::vector<ShownChoiceDifference> differences =
        CompareShownChoices(file, PlanImport(file));
    ASSERT_EQ(differences.size(), c.shown != nullptr ? 1U : 0U);
    if (c.shown == nullptr) continue;
    const ShownChoiceDifference& difference = differences.front();
    EXPECT_EQ(difference.shown, c.shown);
    EXPECT_EQ(difference.by_default, c.by_default);
    EXPECT_EQ(difference.pixels, c.pixels);
    EXPECT_EQ(difference.where.top, c.where.top);
    EXPECT_EQ(difference.where.left, c.where.left);
    EXPECT_EQ(difference.where.bottom, c.where.bottom);
    EXPECT_EQ(difference.where.right, c.where.right);
  }
}

// The import's warnings, and so the check's, say it once in the user's language, with what to
// rename or show.
TEST(ShownChoiceCheck, TheImportSaysItOnceInTheUsersLanguage) {
  const TempFolder work("work");
  const std::string path = work.File("chara.psd");
  WriteFileBytes(path, PaintingBytes({{"*long", kLong, false}, {"*通常", kShort, true}}));
  const PreparedImport prepared = PrepareImport(path);
  const std::string said =
      "the painting shows hat/*long, but the document shows hat/*通常 by default, so 40 pixels "
      "of the character differ from the painting, within 20x2 at 5,8: show hat/*通常 alone in "
      "the painting, or name hat/*long with a default word (normal, 通常, 濃頬, 中) instead of "
      "hat/*通常";
  const std::string said_ja =
      "絵では hat/*long が表示されていますが、ドキュメントが既定で表示するのは hat/*通常 なので、"
      "キャラクターが絵と 40 ピクセル異なります (5,8 にある 20x2 の範囲): 絵で hat/*通常 "
      "だけを表示するか、hat/*通常 の代わりに hat/*long の名前に既定の言葉 (normal、通常、濃頬、"
      "中) を使ってください";
  EXPECT_EQ(TimesWarned(prepared, Language::kEnglish, said), 1);
  EXPECT_EQ(TimesWarned(prepared, Language::kJapanese, said_ja), 1);
}

}  // namespace
