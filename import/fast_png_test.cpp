#include "import/fast_png.h"

#include <gtest/gtest.h>

#include "import/test_painting.h"

namespace {

// A tall picture whose drawn rows stand between runs of transparent rows long and short, at its
// top and bottom, each drawn row with its own span of pixels.
TEST(FastPngWriter, RowsAndRunsOfTransparentRowsDecodeToThePicture) {
  const int32_t width = 300;
  const int32_t height = 2000;
  std::vector<uint8_t> picture(static_cast<size_t>(width) * height * 4, 0);
  FastPngWriter writer(width, height);
  struct Run {
    int32_t empty;  // transparent rows before it
    int32_t drawn;  // then rows drawn
  };
  // 1200 rows of 1201 bytes are above the size of the ready-made zero piece.
  const Run kRuns[] = {{1200, 3}, {0, 2}, {1, 40}, {2, 1}, {300, 5}};
  int32_t y = 0;
  for (const auto& [empty, drawn] : kRuns) {
    writer.AddEmptyRows(empty);
    y += empty;
    for (int32_t k = 0; k < drawn; ++k, ++y) {
      const int32_t first = (y * 37) % 200;
      const int32_t last = first + 1 + (y * 11) % 100;
      uint8_t* row = &picture[static_cast<size_t>(y) * width * 4];
      for (int32_t x = first; x < last; ++x) {
        for (int c = 0; c < 4; ++c) row[x * 4 + c] = static_cast<uint8_t>(x * 3 + y * 5 + c);
      }
      writer.AddRow(row, static_cast<size_t>(first) * 4, static_cast<size_t>(last) * 4);
    }
  }
  ASSERT_LT(y, height);  // Finish adds the rows left as transparent
  const TestPicture decoded = DecodeTestPng(writer.Finish());
  EXPECT_EQ(decoded.width, width);
  EXPECT_EQ(decoded.height, height);
  EXPECT_TRUE(decoded.rgba == picture);
}

}  // namespace
