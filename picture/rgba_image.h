#pragma once

#include <cstdint>
#include <vector>

// A picture, straight RGBA, 8 bits a channel, row after row.
struct RgbaImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;
};
