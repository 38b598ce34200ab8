#pragma once

#include <cstdint>

// Lays a row of n straight 8-bit RGBA pixels over n backdrop pixels (straight RGBA floats in
// 0..1) in normal mode, each pixel's alpha times alpha_scale (its layer's opacities over 255):
// every pixel comes out to the bit as BlendNormalPixel makes it, transparent ones untouched.
void BlendNormalBytesRow(const uint8_t* in, float alpha_scale, float* backdrop, int n);
