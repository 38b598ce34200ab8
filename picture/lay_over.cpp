/*
 * Lays one picture over another through LayPixelOver, stopping at the end of the shorter pixel
 * buffer.
 */
#include "picture/lay_over.h"

#include <cstddef>

void LayOver(const RgbaImage& part, RgbaImage& state) {
  const size_t size = state.rgba.size() < part.rgba.size() ? state.rgba.size() : part.rgba.size();
  for (size_t i = 0; i + 3 < size; i += 4) LayPixelOver(&part.rgba[i], &state.rgba[i]);
}
