#pragma once

#include "layered/byte_reader.h"

// How a placed document lies on the canvas, as its placed layer block tells: kFeatureTransformed
// when it is scaled, rotated, skewed, bent in perspective or placed off whole pixels, and
// kFeatureWarped when a warp bends it. The stored pixels show the result, which the painting
// program may draw otherwise in its own picture. A block this reader cannot follow adds nothing
// beyond what it read before; nothing in it refuses the file.

// The 'SoLd' and 'SoLE' blocks: the placement as one descriptor.
uint32_t SmartObjectPlacementFeatures(ByteReader block);
// The older 'PlLd' block: the four corners, then the warp as a descriptor.
uint32_t PlacedLayerPlacementFeatures(ByteReader block);
