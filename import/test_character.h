#pragma once

// Test-only: the character painting the import is timed on and tried with by hand, 2000x3000
// and 60 layers as painters lay one out.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "import/test_painting.h"

inline constexpr int32_t kCharacterWidth = 2000;
inline constexpr int32_t kCharacterHeight = 3000;

namespace test_character {

struct Colour {
  int r, g, b;
};

// A painted part: an ellipse filling rect with a soft edge, lit from above and hatched as a
// brush leaves it, transparent around it and stored cut to what it draws.
inline TestLayer PartLayer(const std::string& name, const LayerRect& rect, Colour colour,
                           bool hidden = false,
                           ChannelCompression compression = ChannelCompression::kRle) {
  const auto w = static_cast<int32_t>(rect.Width());
  const auto h = static_cast<int32_t>(rect.Height());
  TestPicture picture{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
  const double rx = w / 2.0;
  const double ry = h / 2.0;
  for (int32_t y = 0; y < h; ++y) {
    const double dy = (y + 0.5 - ry) / ry;
    for (int32_t x = 0; x < w; ++x) {
      const double dx = (x + 0.5 - rx) / rx;
      const double d = std::sqrt(dx * dx + dy * dy);
      const double edge = std::clamp((1 - d) * std::min(rx, ry) / 2, 0.0, 1.0);
      if (edge <= 0) continue;
      const double light = 0.8 - 0.2 * dy + 0.15 * (1 - d);
      const int hatch = ((x * 7 + y * 13) ^ (x * y >> 5)) & 7;
      uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * w + x) * 4];
      const int channels[] = {colour.r, colour.g, colour.b};
      for (int c = 0; c < 3; ++c) {
        p[c] =
            static_cast<uint8_t>(std::clamp(static_cast<int>(channels[c] * light) + hatch, 0, 255));
      }
      p[3] = static_cast<uint8_t>(std::lround(edge * 255));
    }
  }
  TestLayer layer = TestPictureLayer(name, picture, hidden);
  layer.bounds.top += rect.top;
  layer.bounds.bottom += rect.top;
  layer.bounds.left += rect.left;
  layer.bounds.right += rect.left;
  for (TestChannel& channel : layer.channels) channel.compression = compression;
  return layer;
}

// A layer over the whole canvas: a wash of colour whose alpha runs from alpha_top to
// alpha_bottom, with a faint paper grain.
inline TestLayer CanvasLayer(const std::string& name, Colour colour, int alpha_top,
                             int alpha_bottom) {
  TestPicture picture{
      kCharacterWidth, kCharacterHeight,
      std::vector<uint8_t>(static_cast<size_t>(kCharacterWidth) * kCharacterHeight * 4)};
  for (int32_t y = 0; y < kCharacterHeight; ++y) {
    const int alpha = alpha_top + (alpha_bottom - alpha_top) * y / kCharacterHeight;
    for (int32_t x = 0; x < kCharacterWidth; ++x) {
      uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * kCharacterWidth + x) * 4];
      const int grain = (x / 16 + y / 16) % 3;
      p[0] = static_cast<uint8_t>(colour.r + grain);
      p[1] = static_cast<uint8_t>(colour.g + grain);
      p[2] = static_cast<uint8_t>(colour.b + x * 40 / kCharacterWidth);
      p[3] = static_cast<uint8_t>(alpha);
    }
  }
  return TestPictureLayer(name, picture);
}

struct PartRow {
  const char* name;
  LayerRect rect;  // top, left, bottom, right
  Colour colour;
};

// Bottom to top, as painters stack a standing character: the body under the face's groups.
inline constexpr PartRow kBody[] = {
    {"後ろ髪", {350, 380, 2100, 1620}, {70, 50, 60}},
    {"脚 左", {1900, 720, 2900, 960}, {235, 205, 190}},
    {"脚 右", {1900, 1040, 2900, 1280}, {235, 205, 190}},
    {"靴 左", {2750, 680, 2980, 980}, {60, 40, 40}},
    {"靴 右", {2750, 1020, 2980, 1320}, {60, 40, 40}},
    {"スカート", {1600, 560, 2200, 1440}, {50, 60, 120}},
    {"スカート 影", {1650, 600, 2150, 1000}, {30, 40, 90}},
    {"胴", {1250, 650, 1900, 1350}, {240, 240, 245}},
    {"服", {1300, 620, 1850, 1380}, {230, 230, 240}},
    {"服 影", {1350, 650, 1800, 900}, {190, 190, 210}},
    {"襟", {1280, 760, 1420, 1240}, {50, 60, 120}},
    {"リボン", {1330, 900, 1480, 1100}, {200, 40, 60}},
    {"腕 左", {1300, 420, 2000, 660}, {235, 205, 190}},
    {"腕 右", {1300, 1340, 2000, 1580}, {235, 205, 190}},
    {"袖 左", {1280, 430, 1650, 700}, {230, 230, 240}},
    {"袖 右", {1280, 1300, 1650, 1570}, {230, 230, 240}},
    {"手 左", {1950, 420, 2150, 620}, {240, 210, 195}},
    {"手 右", {1950, 1380, 2150, 1580}, {240, 210, 195}},
    {"首", {1150, 880, 1350, 1120}, {235, 205, 190}},
    {"首 影", {1180, 890, 1280, 1110}, {200, 160, 150}},
    {"顔", {600, 600, 1300, 1400}, {245, 220, 205}},
    {"耳 左", {880, 560, 1060, 660}, {240, 210, 195}},
    {"耳 右", {880, 1340, 1060, 1440}, {240, 210, 195}},
    {"顔 影", {620, 640, 820, 1360}, {225, 190, 180}},
};

inline constexpr PartRow kHair[] = {
    {"前髪", {350, 560, 900, 1440}, {80, 55, 65}},
    {"前髪 毛束 1", {420, 600, 980, 760}, {85, 60, 70}},
    {"前髪 毛束 2", {420, 780, 1000, 940}, {85, 60, 70}},
    {"前髪 毛束 3", {420, 1060, 1000, 1220}, {85, 60, 70}},
    {"前髪 毛束 4", {420, 1240, 980, 1400}, {85, 60, 70}},
    {"横髪 左", {600, 480, 1700, 700}, {75, 52, 62}},
    {"横髪 右", {600, 1300, 1700, 1520}, {75, 52, 62}},
    {"アホ毛", {250, 900, 420, 1060}, {80, 55, 65}},
    {"髪 影", {600, 600, 760, 1400}, {50, 35, 45}},
    {"髪 ハイライト 1", {480, 700, 540, 900}, {200, 170, 180}},
    {"髪 ハイライト 2", {480, 1100, 540, 1300}, {200, 170, 180}},
    {"髪飾り", {420, 1250, 560, 1420}, {230, 200, 60}},
    {"髪飾り 影", {470, 1260, 560, 1400}, {170, 140, 40}},
    {"リボン 後ろ 左", {330, 420, 560, 640}, {200, 40, 60}},
    {"リボン 後ろ 右", {330, 1360, 560, 1580}, {200, 40, 60}},
    {"前髪 影", {850, 620, 920, 1380}, {190, 150, 145}},
    {"眼鏡 つる", {980, 580, 1010, 1420}, {40, 40, 50}},
    {"眼鏡 反射", {930, 680, 1080, 1320}, {230, 240, 255}},
};

// The character: 3 layers over the whole canvas, body and hair parts, eyes and mouth in their
// groups and two sets of choices, 60 layers in all.
inline TestPainting CharacterPainting() {
  TestPainting painting;
  painting.width = kCharacterWidth;
  painting.height = kCharacterHeight;
  auto& layers = painting.layers;
  layers.push_back(CanvasLayer("背景光", {200, 220, 240}, 60, 140));
  layers.push_back(CanvasLayer("紙の質感", {240, 235, 220}, 20, 30));
  for (size_t i = 0; i < std::size(kBody); ++i) {
    const PartRow& row = kBody[i];
    // Painting programs store most channels RLE-packed; a few writers leave some raw.
    layers.push_back(PartLayer(row.name, row.rect, row.colour, false,
                               i % 6 == 5 ? ChannelCompression::kRaw : ChannelCompression::kRle));
  }
  AppendTestGroup(layers, "頬",
                  {PartLayer("*通常", {1080, 700, 1160, 1300}, {245, 200, 195}),
                   PartLayer("*赤面", {1060, 680, 1180, 1320}, {240, 150, 150}, true)});
  const LayerRect eyes{900, 680, 1120, 1320};
  AppendTestGroup(layers, "!目",
                  {PartLayer("白目", eyes, {250, 250, 252}),
                   PartLayer("*閉じ", {1000, 680, 1040, 1320}, {60, 40, 50}, true),
                   PartLayer("*半目", {960, 680, 1110, 1320}, {90, 60, 120}, true),
                   PartLayer("*開き", eyes, {90, 60, 120})});
  std::vector<TestLayer> mouths;
  const char* kMouths[] = {"*あ", "*い", "*う", "*え", "*お", "*ん"};
  for (int m = 0; m < 6; ++m) {
    const int32_t open = 20 + 12 * ((m * 5) % 6);
    mouths.push_back(PartLayer(kMouths[m], {1190, 900 - m * 5, 1190 + open, 1100 + m * 5},
                               {170, 60, 70}, m != 5, ChannelCompression::kRaw));
  }
  AppendTestGroup(layers, "!口", mouths);
  AppendTestGroup(layers, "眉",
                  {PartLayer("*困り", {840, 700, 900, 1300}, {80, 55, 65}, true),
                   PartLayer("*怒り", {830, 700, 910, 1300}, {80, 55, 65}, true),
                   PartLayer("*通常", {845, 700, 895, 1300}, {80, 55, 65})});
  for (const PartRow& row : kHair) layers.push_back(PartLayer(row.name, row.rect, row.colour));
  layers.push_back(CanvasLayer("光", {255, 250, 230}, 30, 0));
  // As a painting program saves it: with its own picture, which the import compares with its.
  painting.composite = TestCompositeOfLayers(painting);
  return painting;
}

}  // namespace test_character

using test_character::CharacterPainting;
