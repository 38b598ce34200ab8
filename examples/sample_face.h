#pragma once

#include <string>
#include <vector>

#include "examples/canvas.h"

// The part images of the sample character: a simple face, 256 by 256 pixels, every part the
// size of the base so that the layers stack without offsets.
inline constexpr int kSampleSize = 256;

struct SamplePart {
  std::string file_name;
  Canvas picture;
};

std::vector<SamplePart> DrawSampleParts();
