#pragma once

#include <cstdint>

#include "layered/layered_file.h"

// Blends a row of n source pixels over n backdrop pixels, both straight RGBA floats in 0..1.
// The source alpha already carries opacity, masks and clipping. x and y place the row on the
// canvas, for the dissolve noise. One switch a row picks a loop made for the mode.
void BlendRow(BlendMode mode, const float* source, float* backdrop, int n, int x, int y);

// The blend function of one mode on one pixel (cb backdrop, cs source, both RGB), for tests.
void BlendPixel(BlendMode mode, const float cb[3], const float cs[3], float out[3]);

// Normal blending of one straight RGBA source pixel over a backdrop pixel, as BlendRow draws it
// in normal mode, for loops that make their source pixels one at a time.
inline void BlendNormalPixel(const float* src, float* dst) {
  const float as = src[3];
  if (as <= 0) return;
  const float ab = dst[3];
  if (ab <= 0 || as >= 1) {
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    dst[3] = as;
    return;
  }
  const float ao = as + ab - as * ab;
  const float inv = 1.0f / ao;
  for (int c = 0; c < 3; ++c) dst[c] = (as * src[c] + (1 - as) * ab * dst[c]) * inv;
  dst[3] = ao;
}
