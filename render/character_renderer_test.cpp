/*
 * Tests the renderer on a small character written into a temporary folder. It has a 4 x 3 stage,
 * PNG pictures made by the fixture, a trigger, a two-step blink at 0.5 s intervals and mouths. The
 * tests check pixels of composed frames, which moments give equal keys, and that frames drawn
 * incrementally match frames from a fresh renderer. They also check scaling, the stage size and
 * the errors Open reports. A last test checks picture scaling on its own.
 */
#include "render/character_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_error.h"
#include "picture/lay_over.h"
#include "render/picture_scaling.h"
#include "test_support/test_folder.h"

namespace {

using Pixel = std::array<uint8_t, 4>;

// An RGBA PNG of width x height whose every pixel is fill, but for the pixels at of pixels.
std::string Png(uint32_t width, uint32_t height, Pixel fill,
                const std::vector<std::pair<std::pair<uint32_t, uint32_t>, Pixel>>& pixels = {}) {
  // Each row starts with a zero byte, the PNG filter type None, before its RGBA bytes.
  std::string raw;
  for (uint32_t y = 0; y < height; ++y) {
    raw += '\0';
    for (uint32_t x = 0; x < width; ++x) {
      Pixel p = fill;
      // When pixels names a position twice, the later colour wins.
      for (const auto& [at, colour] : pixels) {
        if (at.first == x && at.second == y) p = colour;
      }
      raw.append(p.begin(), p.end());
    }
  }
  return MakePngBytesOf(width, height, raw);
}

Pixel At(const RgbaImage& image, int32_t x, int32_t y) {
  // Gives the index of (x, y) in the row-major RGBA bytes, four bytes per pixel.
  const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

// A character of 4 x 3 pixels: an opaque red back over the top two rows, a half-transparent blue
// part of 2 x 2 drawn from the top-left, a larger-than-the-stage shadow cut at its edge, a blink of
// two steps and mouths.
const char kDocument[] =
    "<SingerConfig><Size>4,3</Size><RootImageName>root</RootImageName><Images>"
    "<Set name=\"root\"><Image index=\"0\" imageName=\"back\"/><Image index=\"1\" "
    "imageName=\"blue\"/><Image index=\"2\" imageName=\"eyes\"/><Image index=\"3\" "
    "imageName=\"mouth\"/><Image index=\"4\" imageName=\"shadow\"/></Set>"
    "<Image name=\"back\" path=\"back.png\"/><Image name=\"blue\" trigger=\"Blue\" "
    "path=\"parts/blue.png\"/><Image name=\"again\" path=\"back.png\"/>"
    "<Animation name=\"eyes\" count=\"2\" interval=\"0.5\"><Image index=\"0\" imageName=\"open\"/>"
    "<Image index=\"1\" imageName=\"shut\"/></Animation>"
    "<Image name=\"open\" path=\"open.png\"/><Image name=\"shut\" path=\"shut.png\"/>"
    "<Image name=\"closed\" path=\"closed.png\"/><Image name=\"a\" path=\"a.png\"/>"
    "<Image name=\"shadow\" path=\"shadow.png\"/><Image name=\"unused\" path=\"missing.png\"/>"
    "</Images><Triggers><Trigger name=\"Blue\"/></Triggers>"
    "<Mouths><Default imageName=\"closed\"/><Attach symbol=\"a\" imageName=\"a\"/></Mouths>"
    "</SingerConfig>";

class CharacterRendererTest : public testing::Test {
 protected:
  CharacterRendererTest() {
    folder_.AddFile("chara.lqx", kDocument);
    // back.png covers only the top two rows, so the bottom row shows what lies over the
    // background.
    folder_.AddFile("back.png", Png(4, 2, {200, 0, 0, 255}));
    std::filesystem::create_directory(folder_.File("parts"));
    folder_.AddFile("parts/blue.png", Png(2, 2, {0, 0, 255, 128}));
    // open.png is wholly transparent, so its visible part is empty and the open eye draws nothing.
    folder_.AddFile("open.png", Png(1, 1, {0, 0, 0, 0}));
    folder_.AddFile("shut.png", Png(4, 1, {0, 0, 0, 0}, {{{3, 0}, {0, 0, 0, 255}}}));
    folder_.AddFile("closed.png", Png(4, 3, {0, 0, 0, 0}, {{{2, 2}, {0, 100, 0, 255}}}));
    folder_.AddFile(
        "a.png", Png(4, 3, {0, 0, 0, 0}, {{{1, 2}, {0, 250, 0, 255}}, {{2, 2}, {0, 250, 0, 255}}}));
    // shadow.png is 6 x 5, larger than the 4 x 3 stage, and only its pixel of alpha 51 at (1, 2)
    // survives the cut.
    folder_.AddFile("shadow.png", Png(6, 5, {0, 0, 0, 0}, {{{1, 2}, {0, 0, 0, 51}}}));
  }

  CharacterRenderer Open(const RenderSettings& settings = {}) const {
    return CharacterRenderer::Open(folder_.File("chara.lqx"), settings);
  }

  TempFolder folder_;
};

TEST_F(CharacterRendererTest, LaysThePicturesOfAMomentBottomFirstAtTheirOwnSizes) {
  RenderSettings settings;
  settings.choose = {"Blue"};
  settings.background = std::nullopt;
  CharacterRenderer renderer = Open(settings);
  ASSERT_EQ(renderer.Width(), 4);
  ASSERT_EQ(renderer.Height(), 3);
  // At 0.7 s the blink is in its second step, 0.5 to 1.0, so shut.png is drawn. Blue is chosen and
  // the background is transparent.
  const RgbaImage& frame = renderer.Frame(renderer.KeyAt(0.7, "a"));
  ASSERT_EQ(frame.width, 4);
  ASSERT_EQ(frame.height, 3);
  Pixel blue_over_red = {200, 0, 0, 255};
  // Expected blends come from LayPixelOver itself, so the test does not rest on its rounding.
  LayPixelOver(Pixel{0, 0, 255, 128}.data(), blue_over_red.data());
  Pixel shadow_over_a = {0, 250, 0, 255};
  LayPixelOver(Pixel{0, 0, 0, 51}.data(), shadow_over_a.data());
  struct Case {
    int32_t x, y;
    Pixel pixel;
  };
  // (0, 2) lies outside back, blue and every visible part, so with no background it stays 0, 0, 0,
  // 0. (2, 1) lies right of the 2 x 2 blue.
  const Case cases[] = {
      {0, 0, blue_over_red},    {1, 1, blue_over_red}, {2, 1, {200, 0, 0, 255}},
      {3, 0, {0, 0, 0, 255}},  // the shut eye of step 1
      {2, 2, {0, 250, 0, 255}}, {1, 2, shadow_over_a}, {0, 2, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(At(frame, c.x, c.y), c.pixel) << c.x << "," << c.y;
}

TEST_F(CharacterRendererTest, KeysAreEqualExactlyWhenMomentsDrawTheSamePictures) {
  const CharacterRenderer renderer = Open();
  EXPECT_EQ(renderer.KeyAt(0, std::nullopt), renderer.KeyAt(0.49, "o"));  // o has no mouth
  // 0.5 s starts the second blink step, and 1.0 s wraps back to the first of the two.
  EXPECT_NE(renderer.KeyAt(0, std::nullopt), renderer.KeyAt(0.5, std::nullopt));
  EXPECT_EQ(renderer.KeyAt(0, std::nullopt), renderer.KeyAt(1.0, std::nullopt));
  EXPECT_NE(renderer.KeyAt(0, std::nullopt), renderer.KeyAt(0, "a"));
  EXPECT_EQ(renderer.KeyAt(0, std::nullopt).pictures.size(), 4U);  // Blue is off

  RenderSettings still;
  still.still = true;
  const CharacterRenderer held = Open(still);
  // A still renderer keeps time 0, so 0.5 s still asks for the first step.
  EXPECT_EQ(held.KeyAt(0, std::nullopt), held.KeyAt(0.5, std::nullopt));
}

TEST_F(CharacterRendererTest, EveryFrameEqualsTheFrameComposedAfresh) {
  // The repeated moment meets the early return for an equal key. The last moment returns to the
  // first key after others have been drawn.
  const std::pair<double, std::optional<std::string>> moments[] = {
      {0, std::nullopt}, {0.1, "a"}, {0.6, "a"}, {0.6, std::nullopt},
      {1.1, "a"},        {1.1, "a"}, {1.6, "i"}, {0, std::nullopt}};
  // 0.5 and 0.75 shrink, 0.75 by no whole factor, and 3 enlarges; at 1 nothing is scaled.
  for (const double scale : {1.0, 0.5, 0.75, 3.0}) {
    RenderSettings settings;
    settings.choose = {"Blue"};
    settings.scale = scale;
    CharacterRenderer renderer = Open(settings);
    for (const auto& [t, symbol] : moments) {
      // A fresh renderer draws its first frame whole, which makes it the reference for the
      // renderer that redraws only changed regions.
      CharacterRenderer fresh = Open(settings);
      const StateKey key = renderer.KeyAt(t, symbol);
      EXPECT_EQ(renderer.Frame(key).rgba, fresh.Frame(key).rgba)
          << "scale " << scale << " at " << t << " " << symbol.value_or("");
    }
  }
}

TEST_F(CharacterRendererTest, ScalesAfterComposingOnTheBackground) {
  // Twice the size, each new pixel between the four nearest; a quarter, all of it averaged.
  RenderSettings large;
  large.scale = 2;
  large.background = std::array<uint8_t, 3>{10, 20, 30};
  CharacterRenderer renderer = Open(large);
  ASSERT_EQ(renderer.Width(), 8);
  ASSERT_EQ(renderer.Height(), 6);
  // Worked for (5, 5): 0.75 of the mouth's (0, 100, 0) plus 0.25 of (10, 20, 30) is (2.5, 80,
  // 7.5), which rounds to (3, 80, 8).
  const RgbaImage& frame = renderer.Frame(renderer.KeyAt(0, std::nullopt));
  EXPECT_EQ(At(frame, 0, 0), (Pixel{200, 0, 0, 255}));
  EXPECT_EQ(At(frame, 5, 5), (Pixel{3, 80, 8, 255}));  // 3/4 mouth, 1/4 background
  EXPECT_EQ(At(frame, 0, 5), (Pixel{10, 20, 30, 255}));

  RenderSettings small;
  small.scale = 0.25;
  small.background = std::nullopt;
  CharacterRenderer tiny = Open(small);
  // 0.25 of 4 x 3 rounds to at least 1 x 1, so the whole stage is averaged into one pixel.
  // Premultiplied, alpha is (8·255 + 255 + 51) / 12 ≈ 196. Red is 8·200·255 / 2346 ≈ 174, and the
  // mouth's green is 100·255 / 2346 ≈ 11.
  EXPECT_EQ(tiny.Width(), 1);
  EXPECT_EQ(tiny.Height(), 1);
  // 8 red pixels, the closed mouth and the shadow's 51 of 255 over 12 pixels.
  EXPECT_EQ(At(tiny.Frame(tiny.KeyAt(0, std::nullopt)), 0, 0), (Pixel{174, 11, 0, 196}));
}

TEST_F(CharacterRendererTest, TakesTheStageSizeAsThePageDoes) {
  struct Case {
    std::string size;
    double scale;
    int32_t width, height;
  };
  // Without a WIDTH,HEIGHT the page's stage is 256 x 256; a frame has at least one pixel.
  const Case cases[] = {{"<Size>4,3</Size>", 1, 4, 3},
                        {"<Size>3,3</Size>", 0.5, 2, 2},
                        {"", 1, 256, 256},
                        {"<Size>4, 3</Size>", 0.25, 64, 64},
                        {"<Size>0,5</Size>", 1, 1, 5},
                        {"<Size>10,10</Size>", 8, 80, 80}};
  // 3 x 3 at 0.5 is 1.5, which rounds to 2. "4, 3" with a space gives the 256 x 256 default, so
  // 0.25 makes 64. A width of 0 is raised to 1.
  for (const Case& c : cases) {
    std::string text = kDocument;
    // 16 is the length of <Size>4,3</Size>.
    text.replace(text.find("<Size>4,3</Size>"), 16, c.size);
    folder_.AddFile("chara.lqx", text);
    RenderSettings settings;
    settings.scale = c.scale;
    CharacterRenderer renderer = Open(settings);
    EXPECT_EQ(renderer.Width(), c.width) << c.size << " x " << c.scale;
    EXPECT_EQ(renderer.Height(), c.height) << c.size << " x " << c.scale;
    const RgbaImage& frame = renderer.Frame(renderer.KeyAt(0, std::nullopt));
    // The frame has the scaled size in bytes even where the canvas is 0 wide.
    EXPECT_EQ(frame.rgba.size(), static_cast<size_t>(c.width) * c.height * 4) << c.size;
  }
}

TEST_F(CharacterRendererTest, RefusesWhatItCannotDrawWithThePathAndTheReason) {
  struct Case {
    std::string document;
    std::vector<std::string> choose;
    std::string path;  // empty: the document's
    std::string reason_part;
  };
  const std::string doc = folder_.File("chara.lqx");
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string text = kDocument;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // bad.png starts with the PNG signature but holds no picture.
  folder_.AddFile("bad.png", "\x89PNG\r\n\x1a\nnot a picture");
  // Missing and damaged pictures are reported with the picture's path and any reason, the rest
  // with the document's path. 9000 x 9000 is 81,000,000 pixels, over 2^26.
  const Case cases[] = {
      {kDocument, {"Blue", "Red"}, "", "nothing in the document offers the choice Red"},
      {with("</SingerConfig>", ""), {}, "", "not well-formed XML"},
      {with("4,3", "9000,9000"), {}, "", "a frame of 9000 × 9000 pixels is too large to draw"},
      {with("open.png", "gone.png"), {}, folder_.File("gone.png"), ""},
      {with("open.png", "bad.png"), {}, folder_.File("bad.png"), ""},
      {with("open.png", "../x.png"), {}, "", "../x.png: leaves the document's folder"},
      {with("open.png", "/etc/x.png"), {}, "", "/etc/x.png: an absolute path"},
  };
  for (const Case& c : cases) {
    folder_.AddFile("chara.lqx", c.document);
    RenderSettings settings;
    settings.choose = c.choose;
    try {
      CharacterRenderer::Open(doc, settings);
      ADD_FAILURE() << c.document << " opened";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), c.path.empty() ? doc : c.path) << error.what();
      // An empty reason_part matches any reason, since find of an empty string returns 0.
      EXPECT_NE(error.reason().find(c.reason_part), std::string::npos) << error.what();
    }
  }
}

TEST(PictureScaling, AveragesPremultipliedSoTransparentPixelsDoNotDarkenEdges) {
  // White and transparent black in a checker: shrunk to half, each pixel is white at half alpha;
  // enlarged, an edge between white and transparent stays white and fades out.
  RgbaImage checker{4, 2, {}};
  for (int i = 0; i < 8; ++i) {
    // Row 1 starts at i = 4, where i / 4 flips the parity, so the two rows alternate like a
    // checker.
    const bool white = (i + i / 4) % 2 == 0;
    for (int c = 0; c < 4; ++c) checker.rgba.push_back(white ? 255 : 0);
  }
  const RgbaImage half = ScalePicture(checker, 2, 1);
  // Each half pixel averages two white and two transparent pixels, giving alpha 127.5 and the
  // expected 128. Colour stays white because premultiplied transparent pixels add no colour.
  EXPECT_EQ(At(half, 0, 0), (Pixel{255, 255, 255, 128}));
  EXPECT_EQ(At(half, 1, 0), (Pixel{255, 255, 255, 128}));

  const RgbaImage edge{2, 1, {255, 255, 255, 255, 0, 0, 0, 0}};
  const RgbaImage wide = ScalePicture(edge, 4, 1);
  EXPECT_EQ(At(wide, 0, 0), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(At(wide, 1, 0), (Pixel{255, 255, 255, 191}));
  EXPECT_EQ(At(wide, 2, 0), (Pixel{255, 255, 255, 64}));
  EXPECT_EQ(At(wide, 3, 0), (Pixel{0, 0, 0, 0}));

  // A shrink by a factor that is no whole number weighs the pixels it covers in part.
  const RgbaImage ramp{3, 1, {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255}};
  // Each output pixel spans 1.5 inputs: (0 + 90·0.5) / 1.5 = 30 and (90·0.5 + 180) / 1.5 = 150.
  const RgbaImage two = ScalePicture(ramp, 2, 1);
  EXPECT_EQ(At(two, 0, 0), (Pixel{30, 30, 30, 255}));
  EXPECT_EQ(At(two, 1, 0), (Pixel{150, 150, 150, 255}));
}

}  // namespace
