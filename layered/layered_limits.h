#pragma once

#include <cstdint>

// The longest side the format allows a canvas, and any rectangle in it: 30,000 pixels in a
// PSD, 300,000 in the large variant.
inline constexpr uint32_t kMaxSide = 30000;
inline constexpr uint32_t kMaxSideLarge = 300000;

// What one file may make the reader allocate. Every count and length in a layered file comes from
// its writer, so the reader checks them against these before it allocates anything.
struct LayeredLimits {
  // 8192 x 8192: the compositor works in floats, 16 bytes a canvas pixel.
  int64_t max_canvas_pixels = int64_t{1} << 26;
  int64_t max_layer_pixels = int64_t{1} << 26;
  // All decoded pixel data the file keeps together: layers, masks and the composite.
  int64_t max_decoded_bytes = int64_t{2} << 30;
  int max_layers = 10000;
  int max_group_depth = 100;
};
