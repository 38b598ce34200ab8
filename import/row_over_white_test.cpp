#include "import/row_over_white.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// A pixel over white, worked out as plainly as can be.
int OverWhite(int v, int a) { return (v * a + 127) / 255 + 255 - a; }

// Every alpha and sample over white, and stored pixels that lie just within or just beyond the
// tolerance of what is drawn, in rows of several widths drawn over several spans: the count and
// the first and last differing column come out as comparing the pixels one by one gives them.
TEST(CompareRowOverWhiteTest, CountsAndSpansThePixelsBeyondTheTolerance) {
  constexpr int kTolerance = 2;
  const int32_t widths[] = {1, 15, 16, 37, 200};
  unsigned seed = 7;
  const auto next = [&seed] {
    seed = seed * 1103515245U + 12345U;
    return static_cast<int>((seed >> 16) & 0x7FFF);
  };
  for (const int32_t width : widths) {
    const int32_t spans[][2] = {{0, 0}, {0, width}, {width / 3, width - width / 5}, {width, width}};
    for (const auto& span : spans) {
      for (int round = 0; round < 60; ++round) {
        const int32_t left = span[0];
        const int32_t right = span[1];
        std::vector<uint8_t> rgba(static_cast<size_t>(right - left) * 4);
        for (uint8_t& byte : rgba) byte = static_cast<uint8_t>(next());
        std::vector<uint8_t> planes(static_cast<size_t>(width) * 3);
        RowDifference expected;
        for (int32_t x = 0; x < width; ++x) {
          const bool inside = x >= left && x < right;
          const uint8_t* p = inside ? &rgba[static_cast<size_t>(x - left) * 4] : nullptr;
          bool differs = false;
          for (int c = 0; c < 3; ++c) {
            const int mine = inside ? OverWhite(p[c], p[3]) : 255;
            // Most pixels near what is drawn, some exactly at or one past the tolerance.
            const int shift = round % 4 == 0 ? next() % 7 - 3 : (next() % 50 == 0 ? 3 : 0);
            const int stored = std::clamp(mine + shift, 0, 255);
            planes[static_cast<size_t>(c) * width + x] = static_cast<uint8_t>(stored);
            differs = differs || std::abs(stored - mine) > kTolerance;
          }
          if (!differs) continue;
          if (expected.pixels++ == 0) expected.first = x;
          expected.last = x;
        }
        const RowDifference found = CompareRowOverWhite(
            planes.data(), planes.data() + width, planes.data() + 2 * static_cast<size_t>(width),
            width, rgba.data(), left, right, kTolerance);
        ASSERT_EQ(found.pixels, expected.pixels) << width << " " << left << " " << round;
        if (expected.pixels == 0) continue;
        ASSERT_EQ(found.first, expected.first) << width << " " << left << " " << round;
        ASSERT_EQ(found.last, expected.last) << width << " " << left << " " << round;
      }
    }
  }
}

}  // namespace
