#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "layered/byte_reader.h"

// The ways a channel's samples are stored.
enum class ChannelCompression : uint16_t { kRaw = 0, kRle = 1, kZip = 2, kZipPredicted = 3 };

// The shape of a block of planes: rows of width samples of depth bits (8 or 16), big-endian as in
// the file. large is the large document variant, whose RLE row lengths take 4 bytes.
struct PlaneShape {
  int64_t width = 0;
  int64_t height = 0;
  int depth = 8;
  bool large = false;

  int64_t RowBytes() const { return width * (depth / 8); }
  int64_t Bytes() const { return RowBytes() * height; }
};

// Decodes planes stored one after the other under one compression word, as the composite is,
// or a single plane as a layer channel is (planes = 1). data holds exactly the stored bytes after
// the compression word; out receives planes x shape.Bytes() bytes. Throws FileError naming what.
void DecodePlanes(ByteReader data, ChannelCompression compression, const PlaneShape& shape,
                  int planes, uint8_t* out, const MadeText& what);

// Checks the RLE-packed rows of one plane stored in data (after the compression word): where
// each row's packed bytes start, counted from the start of data, and where the last one ends.
// Throws FileError naming what when a row does not unpack to the plane's width.
std::vector<uint64_t> PackedRowStarts(ByteReader data, const PlaneShape& shape,
                                      const MadeText& what);

// Unpacks one PackBits row; false when the row does not decode to exactly out_size bytes. With
// out null it only checks.
bool UnpackBitsRow(std::string_view in, uint8_t* out, size_t out_size);
