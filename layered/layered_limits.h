#pragma once

#include <cstdint>

// What one file may make the reader allocate. Every count and length in a layered file comes from
// its writer, so the reader checks them against these before it allocates anything.
struct LayeredLimits {
  int64_t max_canvas_pixels = int64_t{1} << 28;  // 16384 x 16384
  int64_t max_layer_pixels = int64_t{1} << 28;
  // All decoded pixel data of the file together: layers, masks and the composite.
  int64_t max_decoded_bytes = int64_t{4} << 30;
  int max_layers = 10000;
  int max_group_depth = 100;
};
