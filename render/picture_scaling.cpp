#include "render/picture_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// What one new pixel along an axis takes from the old ones: from first on, one weight each.
struct Taps {
  int32_t first = 0;
  std::vector<float> weights;
};

std::vector<Taps> AxisTaps(int32_t from, int32_t to) {
  std::vector<Taps> taps(static_cast<size_t>(to));
  const double ratio = static_cast<double>(from) / to;
  for (int32_t o = 0; o < to; ++o) {
    Taps& tap = taps[static_cast<size_t>(o)];
    if (to < from) {
      // The area [start, end) of old pixels, each weighed by how much of it lies inside.
      const double start = o * ratio;
      const double end = (o + 1) * ratio;
      tap.first = static_cast<int32_t>(std::floor(start));
      const auto last = std::min(from, static_cast<int32_t>(std::ceil(end)));
      for (int32_t i = tap.first; i < last; ++i) {
        const double inside = std::min<double>(end, i + 1) - std::max<double>(start, i);
        tap.weights.push_back(static_cast<float>(inside / ratio));
      }
    } else {
      // The centres of the new pixels laid over the old ones; at the borders the edge holds.
      const double at = std::clamp((o + 0.5) * ratio - 0.5, 0.0, static_cast<double>(from - 1));
      tap.first = static_cast<int32_t>(std::floor(at));
      const double fraction = at - tap.first;
      tap.weights.push_back(static_cast<float>(1 - fraction));
      if (tap.first + 1 < from) tap.weights.push_back(static_cast<float>(fraction));
    }
  }
  return taps;
}

}  // namespace

RgbaImage ScalePicture(const RgbaImage& source, int32_t width, int32_t height) {
  RgbaImage scaled{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  if (source.width <= 0 || source.height <= 0) return scaled;
  const std::vector<Taps> across = AxisTaps(source.width, width);
  const std::vector<Taps> down = AxisTaps(source.height, height);
  // Rows scaled across first, premultiplied, then columns scaled down from them.
  std::vector<float> rows(static_cast<size_t>(width) * source.height * 4);
  for (int32_t y = 0; y < source.height; ++y) {
    const uint8_t* in = &source.rgba[static_cast<size_t>(y) * source.width * 4];
    float* out = &rows[static_cast<size_t>(y) * width * 4];
    for (int32_t x = 0; x < width; ++x, out += 4) {
      const Taps& tap = across[static_cast<size_t>(x)];
      float sum[4] = {};
      for (size_t k = 0; k < tap.weights.size(); ++k) {
        const uint8_t* p = in + (static_cast<size_t>(tap.first) + k) * 4;
        const float alpha = tap.weights[k] * p[3];
        sum[0] += alpha * p[0];
        sum[1] += alpha * p[1];
        sum[2] += alpha * p[2];
        sum[3] += alpha;
      }
      std::copy(sum, sum + 4, out);
    }
  }
  for (int32_t y = 0; y < height; ++y) {
    const Taps& tap = down[static_cast<size_t>(y)];
    uint8_t* out = &scaled.rgba[static_cast<size_t>(y) * width * 4];
    for (int32_t x = 0; x < width; ++x, out += 4) {
      float sum[4] = {};
      for (size_t k = 0; k < tap.weights.size(); ++k) {
        const float* p = &rows[((static_cast<size_t>(tap.first) + k) * width + x) * 4];
        for (int c = 0; c < 4; ++c) sum[c] += tap.weights[k] * p[c];
      }
      // sum[3] is alpha in 0..255; the colours are alpha times colour.
      if (sum[3] < 0.5f) continue;  // rounds to transparent: left all 0
      for (int c = 0; c < 3; ++c) {
        out[c] = static_cast<uint8_t>(std::clamp(std::lround(sum[c] / sum[3]), 0L, 255L));
      }
      out[3] = static_cast<uint8_t>(std::clamp(std::lround(sum[3]), 0L, 255L));
    }
  }
  return scaled;
}
