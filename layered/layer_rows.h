#pragma once

#include <cstdint>

#include "layered/layered_file.h"

// Rows top to bottom - 1 (canvas rows inside the layer's bounds) of a layer's straight RGBA,
// whether it holds them unpacked or left them stored: out receives (bottom - top) rows of
// bounds.Width() x 4 bytes.
void DecodeLayerRows(const Layer& layer, int32_t top, int32_t bottom, uint8_t* out);
