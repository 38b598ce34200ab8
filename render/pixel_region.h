#pragma once

#include <algorithm>
#include <cstdint>

// A rectangle of a picture's pixels: left <= x < right, top <= y < bottom.
struct PixelRegion {
  int32_t left = 0, top = 0, right = 0, bottom = 0;

  bool Empty() const { return left >= right || top >= bottom; }
  // The smallest rectangle that holds both.
  PixelRegion Union(const PixelRegion& other) const {
    if (Empty()) return other;
    if (other.Empty()) return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  PixelRegion Overlap(const PixelRegion& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
};
