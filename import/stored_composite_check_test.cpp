// The import draws the painting as it shows itself and compares that with the picture the
// painting stores of itself: a difference is said once, with where it lies and the layers whose
// features the import does not draw.

#include "import/stored_composite_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "import/import_warning_texts.h"
#include "import/painting_import.h"
#include "import/test_painting.h"
#include "layered/psd_reader.h"
#include "test_support/test_folder.h"

namespace {

constexpr int32_t kSide = 40;

TestPicture Blank() { return BlankTestPicture(kSide); }

void Fill(TestPicture& picture, const LayerRect& rect, uint8_t red, uint8_t green, uint8_t blue) {
  FillTestPicture(picture, rect, red, green, blue);
}

constexpr LayerRect kCanvas{0, 0, kSide, kSide};
constexpr LayerRect kSquare{10, 10, 14, 14};
constexpr LayerRect kFar{30, 30, 34, 34};
constexpr LayerRect kRing{9, 9, 15, 15};  // the square with a stroke of one pixel around it

// What the red square is besides its pixels: a placed document, or a layer with a mask.
enum class Square : uint8_t {
  kPainted,
  kPlacedScaled,
  kPlacedWarped,
  kPlacedOffPixel,
  kMaskHidingACorner,  // its top left pixel, which the stored picture leaves out too
  kMaskHidingNothing,
};

// A grey skin under a red square, and a blue square far from it; the composite the painting
// stores is made by the test: the same picture, with a black stroke around the red square when
// stroke is set, and off by one pixel when speck is set.
struct Painted {
  bool effect_on_square = false;
  bool effect_far = false;
  bool hidden_effect_over_square = false;
  bool stroke = false;
  bool speck = false;
  bool real_composite = true;
  Square square = Square::kPainted;
  bool far_masked = false;  // a mask hides far's top left pixel, left out of the stored picture too
};

// The mask over rect that hides its top left pixel, or nothing.
TestLayer WithMask(TestLayer layer, const LayerRect& rect, bool hides) {
  layer.has_mask = true;
  layer.mask_bounds = rect;
  TestChannel mask{-2, std::vector<uint8_t>(static_cast<size_t>(rect.Width() * rect.Height()), 255),
                   ChannelCompression::kRaw};
  if (hides) mask.samples[0] = 0;
  layer.channels.push_back(std::move(mask));
  return layer;
}

TestLayer SquareLayer(const TestPicture& square, Square kind) {
  TestLayer layer = TestPictureLayer("square", square);
  const auto placed = [&](const TestPlacement& placement) {
    layer.extra_blocks += PlacedLayerBlock(placement);
    return layer;
  };
  switch (kind) {
    case Square::kPainted:
      return layer;
    case Square::kPlacedScaled:
      return placed({.corners = {10, 10, 14, 10, 14, 14, 10, 14}, .width = 8, .height = 8});
    case Square::kPlacedWarped:
      return placed({.corners = {10, 10, 14, 10, 14, 14, 10, 14}, .warp_style = "warpCustom"});
    case Square::kPlacedOffPixel:
      return placed({.corners = {9.5, 10, 13.5, 10, 13.5, 14, 9.5, 14}});
    case Square::kMaskHidingACorner:
    case Square::kMaskHidingNothing:
      return WithMask(layer, kSquare, kind == Square::kMaskHidingACorner);
  }
  return layer;
}

std::string PaintingBytes(const Painted& p) {
  TestPicture skin = Blank();
  Fill(skin, kCanvas, 200, 200, 200);
  TestPicture square = Blank();
  Fill(square, kSquare, 220, 30, 30);
  TestPicture far = Blank();
  Fill(far, kFar, 30, 30, 220);
  TestPicture shown = skin;
  if (p.stroke) Fill(shown, kRing, 0, 0, 0);
  Fill(shown, kSquare, 220, 30, 30);
  Fill(shown, kFar, 30, 30, 220);
  if (p.speck) Fill(shown, {0, 0, 1, 1}, 100, 100, 100);
  if (p.square == Square::kMaskHidingACorner) {
    Fill(shown, {kSquare.top, kSquare.left, kSquare.top + 1, kSquare.left + 1}, 200, 200, 200);
  }
  if (p.far_masked) Fill(shown, {kFar.top, kFar.left, kFar.top + 1, kFar.left + 1}, 200, 200, 200);
  TestPainting painting;
  painting.width = painting.height = kSide;
  TestLayer square_layer = SquareLayer(square, p.square);
  TestLayer far_layer = TestPictureLayer("far", far);
  if (p.far_masked) far_layer = WithMask(far_layer, kFar, true);
  TestLayer ghost = WithLayerEffect(TestPictureLayer("ghost", square, true));
  painting.layers = {TestPictureLayer("skin", skin),
                     p.effect_on_square ? WithLayerEffect(square_layer) : square_layer,
                     p.effect_far ? WithLayerEffect(far_layer) : far_layer};
  if (p.hidden_effect_over_square) painting.layers.push_back(ghost);
  painting.composite = TestComposite(shown);
  painting.real_composite = p.real_composite;
  return WritePainting(painting);
}

// The painting compared as the import reads it, its composite left stored; the same painting
// read whole, its composite decoded, gives the same answer.
std::optional<CompositeDifference> Compare(const Painted& p) {
  const std::string bytes = PaintingBytes(p);
  std::optional<CompositeDifference> stored = CompareWithStoredComposite(
      ParseLayeredFile(bytes, "p.psd", {}, {.composite = true, .leave_pixels_stored = true}));
  const std::optional<CompositeDifference> decoded =
      CompareWithStoredComposite(ParseLayeredFile(bytes, "p.psd"));
  EXPECT_EQ(stored.has_value(), decoded.has_value());
  if (stored && decoded) {
    EXPECT_EQ(stored->pixels, decoded->pixels);
    EXPECT_EQ(stored->layers, decoded->layers);
  }
  return stored;
}

TEST(StoredCompositeCheck, SaysWhereTheStoredPictureDiffersAndWhichLayersItDoesNotDraw) {
  const struct {
    const char* what;
    Painted painted;
    bool differs;
    std::vector<std::string> layers;
  } kCases[] = {
      {"the stored picture is the layers' own", {.effect_on_square = true}, false, {}},
      {"a stroke the import leaves out: its layer is named, not the one far from it",
       {.effect_on_square = true, .effect_far = true, .stroke = true},
       true,
       {"square"}},
      {"a hidden layer is not named: no shown layer reaches it, so all shown ones are",
       {.effect_far = true, .hidden_effect_over_square = true, .stroke = true},
       true,
       {"far"}},
      {"no layer has a feature left out", {.stroke = true}, true, {}},
      {"one pixel of 1600 off is within a thousandth", {.speck = true}, false, {}},
      {"a placeholder is no picture of the painting", {.stroke = true, .real_composite = false},
       false, {}},
      {"a placed document scaled", {.stroke = true, .square = Square::kPlacedScaled}, true,
       {"square"}},
      {"a placed document warped", {.stroke = true, .square = Square::kPlacedWarped}, true,
       {"square"}},
      {"a placed document off whole pixels", {.stroke = true, .square = Square::kPlacedOffPixel},
       true, {"square"}},
      {"a mask that hides some of the layer where the pictures differ",
       {.stroke = true, .square = Square::kMaskHidingACorner}, true, {"square"}},
      {"a mask that hides nothing is not named",
       {.stroke = true, .square = Square::kMaskHidingNothing}, true, {}},
      {"a mask away from the difference is not named, not even when nothing else is",
       {.stroke = true, .far_masked = true}, true, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::optional<CompositeDifference> difference = Compare(c.painted);
    ASSERT_EQ(difference.has_value(), c.differs);
    if (!difference) continue;
    EXPECT_EQ(difference->pixels, 20);  // the ring around the square
    EXPECT_EQ(difference->where.top, kRing.top);
    EXPECT_EQ(difference->where.left, kRing.left);
    EXPECT_EQ(difference->where.bottom, kRing.bottom);
    EXPECT_EQ(difference->where.right, kRing.right);
    EXPECT_EQ(difference->layers, c.layers);
  }
}

// A painting in a painter's habits, its hidden frames and choices in groups, whose stored
// picture is its shown layers: nothing to say.
TEST(StoredCompositeCheck, APaintingAsItsProgramStoresItAgrees) {
  TestPicture skin = Blank();
  Fill(skin, kCanvas, 200, 180, 170);
  TestPicture open = Blank();
  Fill(open, {12, 8, 16, 30}, 40, 40, 90);
  TestPicture closed = Blank();
  Fill(closed, {14, 8, 15, 30}, 20, 20, 20);
  TestPicture hat = Blank();
  Fill(hat, {0, 5, 6, 35}, 200, 30, 30);
  TestPainting painting;
  painting.width = painting.height = kSide;
  painting.layers = {TestPictureLayer("skin", skin)};
  AppendTestGroup(painting.layers, "!目",
                  {TestPictureLayer("*閉じ", closed, true), TestPictureLayer("*開き", open)});
  AppendTestGroup(painting.layers, "帽子", {TestPictureLayer("*赤", hat)}, true);
  painting.composite = TestCompositeOfLayers(painting);
  const std::string bytes = WritePainting(painting);
  const LayeredFile file =
      ParseLayeredFile(bytes, "p.psd", {}, {.composite = true, .leave_pixels_stored = true});
  ASSERT_TRUE(file.has_composite);
  EXPECT_FALSE(CompareWithStoredComposite(file).has_value());
}

// The import reads the stored picture beside the layers and says the difference once, in the
// user's language; a stored picture cut off is no reason to refuse the painting.
TEST(StoredCompositeCheck, TheImportSaysItInTheUsersLanguageAndReadsACutOffPicture) {
  const TempFolder work("work");
  const std::string path = work.File("chara.psd");
  WriteFileBytes(path, PaintingBytes({.effect_on_square = true, .stroke = true}));
  const PreparedImport prepared = PrepareImport(path);
  EXPECT_TRUE(prepared.file.composite.empty());  // compared, then let go
  const std::string said =
      "the picture the painting stores of itself differs from its layers as the import draws "
      "them in 20 pixels, within 6x6 at 9,9: the import does not draw everything of square";
  const std::string said_ja =
      "絵が保存している合成画像と、取り込みが描くレイヤーの絵とが 20 ピクセル異なります (9,9 "
      "にある 6x6 の範囲): 取り込みは square のすべては描きません";
  const auto texts = [&](Language language) {
    return ImportWarningTexts(prepared.file, prepared.plan, language);
  };
  const std::vector<std::string> english = texts(Language::kEnglish);
  EXPECT_EQ(std::count(english.begin(), english.end(), said), 1);
  const std::vector<std::string> japanese = texts(Language::kJapanese);
  EXPECT_EQ(std::count(japanese.begin(), japanese.end(), said_ja), 1);

  std::string cut = PaintingBytes({.effect_on_square = true, .stroke = true});
  cut.resize(cut.size() - 100);
  WriteFileBytes(path, cut);
  const PreparedImport read = PrepareImport(path);
  for (const ImportWarning& warning : read.plan.warnings) {
    EXPECT_NE(warning.kind, ImportWarning::Kind::kDiffersFromComposite);
  }
}

}  // namespace
