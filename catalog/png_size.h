#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct PngSize {
  int32_t width = 0;
  int32_t height = 0;
};

// Reads width and height from the PNG signature and IHDR chunk at the start of a file's bytes,
// without decoding any pixel data. Throws FileError with path and what is wrong.
PngSize ParsePngHeader(const unsigned char* data, size_t size, const std::string& path);

// The number of leading bytes ParsePngHeader needs.
inline constexpr size_t kPngHeaderBytes = 33;

// Reads the size of the PNG file at path; throws FileError naming the file and the reason.
PngSize ReadPngSize(const std::string& path);
