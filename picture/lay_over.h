#pragma once

#include <cstdint>

#include "picture/rgba_image.h"

// How a character's parts are laid over each other: straight colour over straight colour, each
// pixel as a browser stacks pictures with the usual "over" rule, rounded to 8 bits. Every picture
// of a document's state, the import's checks and the clips alike, is composed through it.

// The pixel a (straight RGBA) laid over b (straight RGBA), into b.
inline void LayPixelOver(const uint8_t* a, uint8_t* b) {
  const int alpha_a = a[3];
  if (alpha_a == 0) return;
  if (alpha_a == 255) {
    b[0] = a[0];
    b[1] = a[1];
    b[2] = a[2];
    b[3] = 255;
    return;
  }
  const int below = b[3] * (255 - alpha_a);  // in 255ths squared
  const int alpha = alpha_a * 255 + below;
  for (int c = 0; c < 3; ++c) {
    b[c] = static_cast<uint8_t>((a[c] * alpha_a * 255 + b[c] * below + alpha / 2) / alpha);
  }
  b[3] = static_cast<uint8_t>((alpha + 127) / 255);
}

// part laid over state, pixel by pixel; both have the same size.
void LayOver(const RgbaImage& part, RgbaImage& state);
