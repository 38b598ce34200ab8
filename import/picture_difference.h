#pragma once

#include <cstdint>

#include "layered/layer_compositor.h"
#include "layered/layered_file.h"

// How two pictures of the same rectangle of the canvas, the character drawn two ways, differ as
// a viewer sees them: each over white, a pixel counting when some channel is off by more than
// 2/255, and the difference counting when such pixels are more than 0.1% of the pixels looked at.

// The most a channel may be off, in 255ths, for a pixel to count as the same.
inline constexpr int kPictureTolerance = 2;

struct PictureDifference {
  int64_t pixels = 0;  // pixels off by more than 2 in some channel, both over white
  LayerRect where;     // the smallest rectangle that holds them
};

// a and b are the pictures of area, each area.Width() x area.Height().
PictureDifference ComparePictures(const RgbaImage& a, const RgbaImage& b, const LayerRect& area);

// Whether pixels that differ are more than 0.1% of the pixels of the rectangle looked at.
bool Noticeable(int64_t pixels, const LayerRect& looked_at);

// Where a layer or a group can draw a pixel: a layer's bounds when it has pixels, a group's
// layers' together.
LayerRect DrawnArea(const Layer& layer);
