#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/made_text.h"
#include "catalog/png_size.h"

// Reading a PNG file whole: its chunks walked and checked, its image data inflated. The scan
// reads every picture through it, and pictures are decoded through it.

// How far a picture is checked: its chunks (lengths, checksums, an IEND at the end), or also
// that its image data inflates to exactly its rows.
enum class PictureCheck { kChunks, kImageData };

struct PngLayout {
  PngSize size;
  uint8_t bit_depth = 0;
  uint8_t colour_type = 0;
  uint8_t interlace = 0;
  uint8_t compression_method = 0;
  uint8_t filter_method = 0;
  // Where the first palette (PLTE) and transparency (tRNS) chunks' data lie: offset and length.
  std::optional<std::pair<size_t, size_t>> palette;
  std::optional<std::pair<size_t, size_t>> transparency;
  // Where the image data lies: offset and length of each IDAT chunk's data, in file order.
  std::vector<std::pair<size_t, size_t>> image_data;
  // What is wrong with the file after its header, in English made from a catalogue template;
  // empty when nothing is. A damaged picture still has its size.
  MadeText damage;
};

// The header as ParsePngHeader reads it (a FileError naming path when it is broken), then every
// chunk after it: its length inside the file, its checksum, image data, IEND at the end.
PngLayout ReadPngLayout(std::span<const unsigned char> file, const std::string& path);

// The bytes the image data of layout must inflate to: a filter byte and the pixels of each row
// (of each pass, when interlaced); 0 for a bit depth the colour type does not allow.
uint64_t ImageDataBytes(const PngLayout& layout);

// Empty when the header names a colour type, bit depth, compression, filter and interlace method
// PNG defines; else what is not, in English made from a catalogue template.
MadeText UndefinedFormat(const PngLayout& layout);

// Inflates the image data of file: empty when it gives exactly ImageDataBytes, else what is
// wrong, in English made from a catalogue template.
MadeText CheckImageData(std::span<const unsigned char> file, const PngLayout& layout);

// Reads the file at path whole (into buffer, which is kept between calls), then ReadPngLayout,
// and with PictureCheck::kImageData CheckImageData into the damage. Throws FileError when the file
// cannot be read or its header is broken.
PngLayout ReadPngFile(const std::string& path, PictureCheck check,
                      std::vector<unsigned char>& buffer);

// The layout of bytes already read, checked as ReadPngFile checks them.
PngLayout CheckPngBytes(std::span<const unsigned char> file, const std::string& path,
                        PictureCheck check);
