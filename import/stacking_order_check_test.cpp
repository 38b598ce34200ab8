// The document stacks its groups in an order of its own: where a painting stacks two groups
// otherwise and they overlap, the character the document shows differs from the painting, which
// the import says once, naming the groups and what to move.

#include "import/stacking_order_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "import/document_state.h"
#include "import/import_warning_texts.h"
#include "import/painting_import.h"
#include "import/test_painting.h"
#include "layered/psd_reader.h"
#include "test_support/test_folder.h"

namespace {

constexpr int32_t kSide = 40;
constexpr LayerRect kEye{10, 10, 14, 30};
constexpr LayerRect kNearBlush{12, 5, 20, 15};  // over the eye's left end: 2 x 5 pixels
constexpr LayerRect kFarBlush{25, 5, 30, 15};   // below the eye

TestPicture Filled(const LayerRect& rect, uint8_t red, uint8_t green, uint8_t blue) {
  TestPicture picture = BlankTestPicture(kSide);
  FillTestPicture(picture, rect, red, green, blue);
  return picture;
}

// A skin, an eye group with its blink and a blush group with a shown default and a hidden second
// choice, the blush group painted under or over the eye group. The document draws the blush over
// the eyes.
std::string PaintingBytes(bool blush_under_eyes, const LayerRect& blush, const LayerRect& flushed) {
  TestPainting painting;
  painting.width = painting.height = kSide;
  painting.layers = {TestPictureLayer("肌", Filled({0, 0, kSide, kSide}, 230, 200, 180))};
  const auto add_blush = [&] {
    AppendTestGroup(painting.layers, "頬",
                    {TestPictureLayer("*赤面", Filled(flushed, 200, 40, 60), true),
                     TestPictureLayer("*通常", Filled(blush, 240, 120, 140))});
  };
  if (blush_under_eyes) add_blush();
  AppendTestGroup(painting.layers, "目",
                  {TestPictureLayer("閉目", Filled({12, 10, 13, 30}, 20, 20, 20), true),
                   TestPictureLayer("薄目", Filled({11, 10, 13, 30}, 30, 30, 60), true),
                   TestPictureLayer("開目", Filled(kEye, 40, 40, 90))});
  if (!blush_under_eyes) add_blush();
  return WritePainting(painting);
}

TEST(StackingOrderCheck, NamesTheGroupsWhereTheDocumentStacksThemOtherwise) {
  const struct {
    const char* what;
    bool blush_under_eyes;
    LayerRect blush;
    LayerRect flushed;
    bool differs;
  } kCases[] = {
      {"blush painted under the eyes, overlapping them", true, kNearBlush, kFarBlush, true},
      {"blush painted over the eyes, as the document draws it", false, kNearBlush, kNearBlush,
       false},
      {"blush painted under the eyes, away from them", true, kFarBlush, kFarBlush, false},
      {"only the second choice overlaps the eyes", true, kFarBlush, kNearBlush, true},
      {"every choice and frame overlaps: said once", true, kNearBlush, kNearBlush, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Pixels left stored point into the bytes, which must outlive the file.
    const std::string bytes = PaintingBytes(c.blush_under_eyes, c.blush, c.flushed);
    const LayeredFile file = ParseLayeredFile(bytes, "p.psd", {}, {.leave_pixels_stored = true});
    const ImportPlan plan = PlanImport(file);
    // The default state: the skin, the open eye and the default blush, the blush on top.
    std::vector<std::string> state;
    for (const size_t part : DefaultStateParts(plan)) state.push_back(plan.parts[part].file_name);
    EXPECT_EQ(state, (std::vector<std::string>{"base", "目_開目", "頬_通常"}));
    const std::vector<StackingDifference> differences = CompareStackingOrder(file, plan);
    ASSERT_EQ(differences.size(), c.differs ? 1U : 0U);
    if (!c.differs) continue;
    const StackingDifference& difference = differences.front();
    EXPECT_EQ(difference.over, "頬");
    EXPECT_EQ(difference.under, "目");
    EXPECT_EQ(difference.pixels, 10);
    EXPECT_EQ(difference.where.top, 12);
    EXPECT_EQ(difference.where.left, 10);
    EXPECT_EQ(difference.where.bottom, 14);
    EXPECT_EQ(difference.where.right, 15);
  }
}

// One change away from the default: each blink frame and each choice in its group's place.
TEST(StackingOrderCheck, EachStateOneChangeAwayReplacesOnePartOfItsGroup) {
  const std::string bytes = PaintingBytes(true, kNearBlush, kFarBlush);
  const LayeredFile file = ParseLayeredFile(bytes, "p.psd", {}, {.leave_pixels_stored = true});
  const ImportPlan plan = PlanImport(file);
  std::vector<std::vector<std::string>> states;
  for (const auto& changed : SingleChangeStates(plan, DefaultStateParts(plan))) {
    std::vector<std::string> names;
    names.reserve(changed.size());
    for (const size_t part : changed) names.push_back(plan.parts[part].file_name);
    states.push_back(names);
  }
  std::sort(states.begin(), states.end());
  EXPECT_EQ(states, (std::vector<std::vector<std::string>>{{"base", "目_薄目", "頬_通常"},
                                                           {"base", "目_閉目", "頬_通常"},
                                                           {"base", "目_開目", "頬_赤面"}}));
}

// The import's warnings, and so the check's, say it once in the user's language.
TEST(StackingOrderCheck, TheImportSaysItOnceInTheUsersLanguage) {
  const TempFolder work("work");
  const std::string path = work.File("chara.psd");
  WriteFileBytes(path, PaintingBytes(true, kNearBlush, kFarBlush));
  const PreparedImport prepared = PrepareImport(path);
  const std::string said =
      "頬 is painted under 目, but the document draws it over 目, so 10 pixels of the character "
      "differ from the painting, within 5x2 at 10,12: move 頬 above 目 in the painting";
  const std::string said_ja =
      "頬 は 目 の下に描かれていますが、ドキュメントは 目 の上に描くので、キャラクターが絵と 10 "
      "ピクセル異なります (10,12 にある 5x2 の範囲): 絵の中で 頬 を 目 の上へ移してください";
  EXPECT_EQ(TimesWarned(prepared, Language::kEnglish, said), 1);
  EXPECT_EQ(TimesWarned(prepared, Language::kJapanese, said_ja), 1);
}

}  // namespace
