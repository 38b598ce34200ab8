#pragma once

#include <cstdint>

// Where one row of a picture over white differs from the same row of another.
struct RowDifference {
  int64_t pixels = 0;  // those that differ by more than the tolerance in a channel
  int32_t first = 0;   // the first and last of them, when there are any
  int32_t last = 0;
};

// Compares a row of width pixels given as planes of red, green and blue (red, green, blue each
// width bytes) with a row that is white outside columns left..right-1 and, inside, the straight
// RGBA pixels rgba (right - left of them) laid over white, each rounded to 8 bits.
RowDifference CompareRowOverWhite(const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                                  int32_t width, const uint8_t* rgba, int32_t left, int32_t right,
                                  int tolerance);

// Straight RGBA pixels over white as planes of red, green and blue, rounded as the comparison
// rounds them.
void PlanesOverWhite(const uint8_t* rgba, int32_t count, uint8_t* red, uint8_t* green,
                     uint8_t* blue);
