#pragma once

#include <cstdint>

#include "layered/layered_file.h"

// Blends a row of n source pixels over n backdrop pixels, both straight RGBA floats in 0..1.
// The source alpha already carries opacity, masks and clipping. x and y place the row on the
// canvas, for the dissolve noise. One switch a row picks a loop made for the mode.
void BlendRow(BlendMode mode, const float* source, float* backdrop, int n, int x, int y);

// The blend function of one mode on one pixel (cb backdrop, cs source, both RGB), for tests.
void BlendPixel(BlendMode mode, const float cb[3], const float cs[3], float out[3]);
