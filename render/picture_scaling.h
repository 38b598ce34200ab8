#pragma once

#include <cstdint>

#include "picture/rgba_image.h"
#include "render/pixel_region.h"

// source drawn at width x height (each at least 1). Shrinking averages the area each new pixel
// covers (a box filter); enlarging interpolates bilinearly between the four nearest pixels. Both
// work on colour premultiplied by alpha: a transparent pixel's colour, often black, must not
// darken the edges of what is drawn beside it, as it would if straight colours were averaged.
RgbaImage ScalePicture(const RgbaImage& source, int32_t width, int32_t height);

// Draws again the pixels of scaled (source already scaled to its size) inside area, so that a
// frame that changed in a part only is scaled there only.
void ScalePictureInto(const RgbaImage& source, RgbaImage& scaled, const PixelRegion& area);

// The pixels of source scaled to width x height that a change of source inside changed can
// touch; a little more rather than less.
PixelRegion ScaledRegion(const RgbaImage& source, int32_t width, int32_t height,
                         const PixelRegion& changed);
