/*
 * Compares two pictures of one canvas rectangle as a viewer sees them over white. Pixels whose
 * colour differs by more than kPictureTolerance are counted and bounded in canvas coordinates.
 * Noticeable weighs that count against the area looked at.
 */
#include "import/picture_difference.h"

#include <cstdlib>

namespace {

constexpr int64_t kAllowedPerMille = 1;  // of the pixels looked at

}  // namespace

PictureDifference ComparePictures(const RgbaImage& a, const RgbaImage& b, const LayerRect& area) {
  const auto over_white = [](const uint8_t* p, int c) {
    // A channel is blended onto white and rounded: colour 0 at alpha 128 gives (0 + 127*255 +
    // 127)/255 = 127. At alpha 0 it is 255 whatever the colour, so transparent pixels always
    // agree.
    return (p[c] * p[3] + (255 - p[3]) * 255 + 127) / 255;
  };
  PictureDifference out;
  for (int32_t y = 0; y < a.height; ++y) {
    for (int32_t x = 0; x < a.width; ++x) {
      const size_t i =
          (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
      bool differs = false;
      for (int c = 0; c < 3; ++c) {
        differs = differs || std::abs(over_white(&a.rgba[i], c) - over_white(&b.rgba[i], c)) >
                                 kPictureTolerance;
      }
      if (!differs) continue;
      ++out.pixels;
      const int32_t top = area.top + y;
      const int32_t left = area.left + x;
      out.where = Unite(out.where, {top, left, top + 1, left + 1});
    }
  }
  return out;
}

bool Noticeable(int64_t pixels, const LayerRect& looked_at) {
  // For a 1000 x 1000 area, 1,001 differing pixels are noticeable and 1,000 are not.
  return pixels * 1000 > looked_at.Width() * looked_at.Height() * kAllowedPerMille;
}

LayerRect DrawnArea(const Layer& layer) {
  if (!layer.is_group) return layer.HasPixels() ? layer.bounds : LayerRect{};
  LayerRect area;
  for (const Layer& child : layer.children) area = Unite(area, DrawnArea(child));
  return area;
}
