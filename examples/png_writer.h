#pragma once

#include <string>

#include "examples/canvas.h"

// The bytes of an 8-bit RGBA PNG of the canvas.
std::string EncodePng(const Canvas& canvas);
