#include "import/fast_png.h"

#include <gtest/gtest.h>

#include "catalog/png_pixels.h"
#include "import/test_painting.h"

namespace {

// A tall picture whose drawn rows stand between runs of transparent rows long and short, at its
// top and bottom, each drawn row with its own span of pixels.
struct TestRows {
  int32_t width = 300;
  int32_t height = 2000;
  std::vector<uint8_t> picture = std::vector<uint8_t>(size_t{300} * 2000 * 4, 0);
  std::vector<bool> drawn = std::vector<bool>(2000, false);
  std::vector<std::pair<size_t, size_t>> spans = std::vector<std::pair<size_t, size_t>>(2000);

  TestRows() {
    struct Run {
      int32_t empty;  // transparent rows before it
      int32_t drawn;  // then rows drawn
    };
    // 1200 rows of 1201 bytes are above the size of the largest ready-made zero piece.
    const Run kRuns[] = {{1200, 3}, {0, 2}, {1, 40}, {2, 1}, {300, 5}};
    int32_t y = 0;
    for (const auto& [empty, count] : kRuns) {
      y += empty;
      for (int32_t k = 0; k < count; ++k, ++y) {
        const int32_t first = (y * 37) % 200;
        const int32_t last = first + 1 + (y * 11) % 100;
        uint8_t* row = Row(y);
        for (int32_t x = first; x < last; ++x) {
          for (int c = 0; c < 4; ++c) row[x * 4 + c] = static_cast<uint8_t>(x * 3 + y * 5 + c);
        }
        drawn[static_cast<size_t>(y)] = true;
        spans[static_cast<size_t>(y)] = {static_cast<size_t>(first) * 4,
                                         static_cast<size_t>(last) * 4};
      }
    }
  }
  uint8_t* Row(int32_t y) { return &picture[static_cast<size_t>(y) * width * 4]; }
};

TEST(FastPngWriter, RowsAndRunsOfTransparentRowsDecodeToThePicture) {
  TestRows rows;
  FastPngWriter writer(rows.width, rows.height);
  int32_t last_drawn = 0;
  for (int32_t y = 0; y < rows.height; ++y) {
    if (!rows.drawn[static_cast<size_t>(y)]) continue;
    writer.AddEmptyRows(y - last_drawn);
    const auto [first, last] = rows.spans[static_cast<size_t>(y)];
    writer.AddRow(rows.Row(y), first, last);
    last_drawn = y + 1;
  }
  // Finish adds the rows left as transparent.
  const TestPicture decoded = DecodeTestPng(writer.Finish());
  EXPECT_EQ(decoded.width, rows.width);
  EXPECT_EQ(decoded.height, rows.height);
  EXPECT_TRUE(decoded.rgba == rows.picture);
}

// The same picture in runs of rows written apart and joined, split within drawn rows, within
// transparent ones and between the two.
TEST(FastPngWriter, RunsWrittenApartJoinToThePicture) {
  TestRows rows;
  const std::vector<int32_t> kSplits[] = {
      {1201, 1202}, {1203, 1205, 1206, 1230}, {100, 1200, 1250}, {1, 1999}};
  for (const std::vector<int32_t>& splits : kSplits) {
    std::vector<int32_t> starts = {0};
    starts.insert(starts.end(), splits.begin(), splits.end());
    starts.push_back(rows.height);
    std::vector<PngRun> runs;
    for (size_t r = 0; r + 1 < starts.size(); ++r) {
      PngRowEncoder encoder(rows.width, starts[r] == 0);
      for (int32_t y = starts[r]; y < starts[r + 1]; ++y) {
        if (rows.drawn[static_cast<size_t>(y)]) {
          const auto [first, last] = rows.spans[static_cast<size_t>(y)];
          encoder.AddRow(rows.Row(y), first, last);
        } else {
          encoder.AddEmptyRows(1);
        }
      }
      runs.push_back(encoder.Finish());
    }
    const std::string png = AssemblePng(rows.width, rows.height, runs);
    const TestPicture decoded = DecodeTestPng(png);
    EXPECT_TRUE(decoded.rgba == rows.picture) << "split at " << splits[0];
    // The joined stream is whole for the program's own PNG decoder too.
    const RgbaImage image = DecodePngPixels(
        std::span(reinterpret_cast<const unsigned char*>(png.data()), png.size()), "joined.png");
    EXPECT_TRUE(image.rgba == rows.picture) << "split at " << splits[0];
  }
}

}  // namespace
