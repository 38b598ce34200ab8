#include "render/picture_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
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
  ScalePictureInto(source, scaled, {0, 0, width, height});
  return scaled;
}

void ScalePictureInto(const RgbaImage& source, RgbaImage& scaled, const PixelRegion& area) {
  const int32_t width = scaled.width;
  if (area.Empty()) return;
  if (source.width <= 0 || source.height <= 0) return;
  const std::vector<Taps> across = AxisTaps(source.width, width);
  const std::vector<Taps> down = AxisTaps(source.height, scaled.height);
  // The old rows the new rows of area take from.
  const int32_t first_row = down[static_cast<size_t>(area.top)].first;
  const Taps& last_tap = down[static_cast<size_t>(area.bottom - 1)];
  const int32_t end_row = last_tap.first + static_cast<int32_t>(last_tap.weights.size());
  const int32_t columns = area.right - area.left;
  // Rows scaled across first, premultiplied, then columns scaled down from them.
  std::vector<float> rows(static_cast<size_t>(columns) * (end_row - first_row) * 4);
  for (int32_t y = first_row; y < end_row; ++y) {
    const uint8_t* in = &source.rgba[static_cast<size_t>(y) * source.width * 4];
    float* out = &rows[static_cast<size_t>(y - first_row) * columns * 4];
    for (int32_t x = area.left; x < area.right; ++x, out += 4) {
      const Taps& tap = across[static_cast<size_t>(x)];
      float sum[4] = {};
      for (size_t k = 0; k < tap.weights.size(); ++k) {
        const uint8_t* p = in + (static_cast<size_t>(tap.first) + k) * 4;
        const float alpha = tap.weights[k] * static_cast<float>(p[3]);
        for (int c = 0; c < 3; ++c) sum[c] += alpha * static_cast<float>(p[c]);
        sum[3] += alpha;
      }
      std::copy(sum, sum + 4, out);
    }
  }
  for (int32_t y = area.top; y < area.bottom; ++y) {
    const Taps& tap = down[static_cast<size_t>(y)];
    uint8_t* out = &scaled.rgba[(static_cast<size_t>(y) * width + area.left) * 4];
    for (int32_t x = 0; x < columns; ++x, out += 4) {
      float sum[4] = {};
      for (size_t k = 0; k < tap.weights.size(); ++k) {
        const float* p =
            &rows[((static_cast<size_t>(tap.first - first_row) + k) * columns + x) * 4];
        for (int c = 0; c < 4; ++c) sum[c] += tap.weights[k] * p[c];
      }
      // sum[3] is alpha in 0..255; the colours are alpha times colour.
      if (sum[3] < 0.5f) {
        std::fill(out, out + 4, 0);  // rounds to transparent
        continue;
      }
      for (int c = 0; c < 3; ++c) {
        out[c] = static_cast<uint8_t>(std::clamp(std::lround(sum[c] / sum[3]), 0L, 255L));
      }
      out[3] = static_cast<uint8_t>(std::clamp(std::lround(sum[3]), 0L, 255L));
    }
  }
}

PixelRegion ScaledRegion(const RgbaImage& source, int32_t width, int32_t height,
                         const PixelRegion& changed) {
  if (changed.Empty() || source.width <= 0 || source.height <= 0) return {};
  // Along each axis, the new pixels whose taps may reach [low, high) of the old ones: a box
  // reaches the old pixels it covers, an interpolation the one beside them too.
  const auto axis = [](int32_t low, int32_t high, int32_t from, int32_t to) {
    const double ratio = static_cast<double>(from) / to;
    const auto start = static_cast<int32_t>(std::floor((low - 1) / ratio)) - 1;
    const auto end = static_cast<int32_t>(std::ceil((high + 1) / ratio)) + 1;
    return std::pair(std::max(0, start), std::min(to, end));
  };
  const auto [left, right] = axis(changed.left, changed.right, source.width, width);
  const auto [top, bottom] = axis(changed.top, changed.bottom, source.height, height);
  return {left, top, right, bottom};
}
