#pragma once

#include <cstdint>

#include "picture/rgba_image.h"

// source drawn at width x height (each at least 1). Shrinking averages the area each new pixel
// covers (a box filter); enlarging interpolates bilinearly between the four nearest pixels. Both
// work on colour premultiplied by alpha: a transparent pixel's colour, often black, must not
// darken the edges of what is drawn beside it, as it would if straight colours were averaged.
RgbaImage ScalePicture(const RgbaImage& source, int32_t width, int32_t height);
