/*
 * Checks BlendNormalBytesRow against BlendNormalPixel bit for bit. Every pairing of test sources
 * and backdrops goes into one long row. Each combination of backdrop set, alpha scale, start
 * offset and row length is drawn both ways, and the two float buffers are compared in full.
 */
#include "layered/normal_bytes_row.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "layered/blend_row.h"

namespace {

// Every pair of a source pixel and a backdrop pixel, in rows of every length up to a few blocks
// of four, and the same sources over nothing: the row comes out to the bit as BlendNormalPixel
// draws each pixel on its own.
TEST(BlendNormalBytesRowTest, EveryPixelComesOutAsBlendNormalPixelDrawsIt) {
  // 0 takes the skip path and 255 the opaque path; 1 and 254 sit just inside them.
  const uint8_t alphas[] = {0, 1, 77, 128, 254, 255};
  const uint8_t colours[][3] = {{0, 0, 0}, {255, 255, 255}, {200, 13, 91}};
  // Backdrop alphas of 0, 1, 0.999 and -0.5 reach the replaced path (alpha at or below zero) and
  // the mixing path.
  const float backdrops[][4] = {{0, 0, 0, 0},          {0.3f, 0.6f, 0.9f, 0.0f},
                                {0.3f, 0.6f, 0.9f, 1}, {0.1f, 0.8f, 0.5f, 0.25f},
                                {1, 1, 1, 0.999f},     {0.5f, 0.5f, 0.5f, -0.5f}};
  std::vector<uint8_t> sources;
  std::vector<float> under;
  // 6 alphas x 3 colours x 6 backdrops give 108 pixels.
  for (const uint8_t alpha : alphas) {
    for (const auto& colour : colours) {
      for (const auto& backdrop : backdrops) {
        sources.insert(sources.end(), {colour[0], colour[1], colour[2], alpha});
        under.insert(under.end(), backdrop, backdrop + 4);
      }
    }
  }
  const auto pixels = static_cast<int>(sources.size() / 4);
  constexpr float kUnit = 1.0f / 255;
  const std::vector<float> mixed_backdrops = under;
  const std::vector<float> nothing(under.size(), 0.0f);
  // The second pass, over an all-zero backdrop, sends every visible pixel down the replaced path.
  for (const auto* backdrop : {&mixed_backdrops, &nothing}) {
    under = *backdrop;
    // A scale of 0 turns every alpha into 0, so the kept path is tested as well.
    for (const float scale : {kUnit, 0.37f * kUnit, 0.0f}) {
      // Offsets 0 to 3 move the block-of-four boundaries to different pixels.
      for (int offset = 0; offset < 4; ++offset) {
        // Lengths 0 to 9 one at a time, then steps of 13 (22, 35, ...) while the row still fits.
        for (int n = 0; offset + n <= pixels; n += (n < 9 ? 1 : 13)) {
          std::vector<float> expected = under;
          for (int i = offset; i < offset + n; ++i) {
            const uint8_t* in = &sources[static_cast<size_t>(i) * 4];
            // Matches the row function's skip of fully transparent pixels.
            if (in[3] == 0) continue;
            const float source[4] = {
                static_cast<float>(in[0]) * kUnit, static_cast<float>(in[1]) * kUnit,
                static_cast<float>(in[2]) * kUnit, static_cast<float>(in[3]) * scale};
            BlendNormalPixel(source, &expected[static_cast<size_t>(i) * 4]);
          }
          std::vector<float> drawn = under;
          BlendNormalBytesRow(&sources[static_cast<size_t>(offset) * 4], scale,
                              &drawn[static_cast<size_t>(offset) * 4], n);
          // memcmp over the whole buffer also proves that nothing outside the row was written, and
          // catches bit differences that == would pass, such as -0.
          ASSERT_EQ(std::memcmp(drawn.data(), expected.data(), drawn.size() * sizeof(float)), 0)
              << "scale " << scale << " offset " << offset << " n " << n;
        }
      }
    }
  }
}

}  // namespace
