#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "picture/rgba_image.h"

// Decoding a PNG file's pixels. Every colour type and bit depth PNG defines, palettes with their
// transparency, colour keys, all five row filters and Adam7 interlacing. Colour chunks (gAMA,
// iCCP, sRGB, cHRM) are ignored: the stored numbers are taken as sRGB colours, which they are for
// pictures drawn for the screen, and a picture decodes to the same pixels on every machine.

// The most pixels a decoded picture may have, checked before anything is allocated: 8192 x 8192,
// 256 MiB of RGBA, as for a painting's canvas.
inline constexpr int64_t kMaxPngPixels = int64_t{1} << 26;

// The picture of a PNG file's bytes as straight 8-bit RGBA. Samples of 16 bits keep their high
// byte, as browsers show them. Throws FileError naming path and what is wrong.
RgbaImage DecodePngPixels(std::span<const unsigned char> file, const std::string& path);

// Reads the file at path whole and decodes it; FileError with the path and reason.
RgbaImage ReadPngPixels(const std::string& path);
