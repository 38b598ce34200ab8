/*
 * Walks a PNG held in memory chunk by chunk, recording its header fields, its first PLTE and tRNS
 * chunks and every IDAT chunk. It can also inflate the image data to check that it yields exactly
 * the bytes its rows need. ReadPngLayout reads the header through ParsePngHeader and then checks
 * each chunk's length and checksum up to IEND. CheckImageData asks UndefinedFormat first, then
 * ImageDataBytes, and then streams the IDAT data through zlib, counting output into a fixed
 * buffer. CheckPngBytes joins the two, and ReadPngFile first reads the whole file into the
 * caller's buffer. Problems after the header are returned in damage rather than thrown.
 */
#include "catalog/png_reader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "base/system_reason.h"
#include "catalog/crc32.h"

namespace {

uint32_t ReadBigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Chunk types must be four ASCII letters, so a length that lands somewhere other than a chunk
// start is reported as an invalid type.
bool IsChunkType(const unsigned char* type) {
  return std::all_of(type, type + 4, [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

std::string ChunkName(const unsigned char* type) {
  return std::string(reinterpret_cast<const char*>(type), 4);
}

// Channels of each colour type; 0 for one PNG does not define.
int Channels(uint8_t colour_type) {
  switch (colour_type) {
    case 0:
      return 1;  // grey
    case 2:
      return 3;  // RGB
    case 3:
      return 1;  // palette index
    case 4:
      return 2;  // grey and alpha
    case 6:
      return 4;  // RGBA
    default:
      return 0;
  }
}

bool DepthAllowed(uint8_t colour_type, uint8_t depth) {
  switch (colour_type) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// Each row is a filter byte plus its pixels rounded up to whole bytes. For example, 11 rows of 13
// pixels at 2 bits take 11 * (1 + 4) = 55 bytes. A zero width or height gives 0, since an empty
// pass contributes nothing.
uint64_t RowsBytes(uint64_t width, uint64_t height, uint64_t bits_per_pixel) {
  if (width == 0 || height == 0) return 0;
  return height * (1 + (width * bits_per_pixel + 7) / 8);
}

}  // namespace

PngLayout ReadPngLayout(std::span<const unsigned char> file, const std::string& path) {
  PngLayout layout;
  layout.size = ParsePngHeader(file.data(), file.size(), path);
  // These bytes are the IHDR fields after width and height, in order: depth, colour type,
  // compression, filter, interlace.
  layout.bit_depth = file[24];
  layout.colour_type = file[25];
  layout.compression_method = file[26];
  layout.filter_method = file[27];
  layout.interlace = file[28];
  size_t at = kPngHeaderBytes;
  while (true) {
    // at never passes the end, since each chunk is checked to fit before at advances, so the
    // unsigned subtraction cannot wrap. No bytes left at all means IEND is missing.
    if (file.size() - at < 8) {
      layout.damage = MadeText(at == file.size()
                                   ? CatalogueId("the file ends without an IEND chunk")
                                   : CatalogueId("the file ends inside a chunk's length or type"));
      return layout;
    }
    const unsigned char* chunk = file.data() + at;
    if (!IsChunkType(chunk + 4)) {
      layout.damage = MadeText("the chunk at byte {offset} has no valid type",
                               {MadeValue("offset", std::to_string(at))});
      return layout;
    }
    const std::string name = ChunkName(chunk + 4);
    const uint64_t length = ReadBigEndian32(chunk);
    // PNG lengths stay below 2^31. Adding 4 makes room for the checksum after the data, and
    // computing in 64 bits keeps the sum from overflowing.
    if (length > 0x7FFFFFFFu || file.size() - at - 8 < length + 4) {
      layout.damage =
          MadeText("the file ends inside the chunk {chunk}", {MadeValue("chunk", name)});
      return layout;
    }
    const uint32_t crc = Crc32(0, {chunk + 4, static_cast<size_t>(4 + length)});
    if (crc != ReadBigEndian32(chunk + 8 + length)) {
      layout.damage =
          MadeText("the chunk {chunk} has a wrong checksum", {MadeValue("chunk", name)});
      return layout;
    }
    const std::pair<size_t, size_t> data(at + 8, static_cast<size_t>(length));
    if (name == "IDAT") layout.image_data.push_back(data);
    // Only the first PLTE and tRNS count; later ones are skipped without any damage.
    if (name == "PLTE" && !layout.palette) layout.palette = data;
    if (name == "tRNS" && !layout.transparency) layout.transparency = data;
    // Each chunk adds 12 bytes: length, type and checksum. Nothing after IEND is read.
    at += 12 + static_cast<size_t>(length);
    if (name == "IEND") break;
  }
  // Reaching this line means no earlier damage was set.
  if (layout.image_data.empty()) layout.damage = MadeText("no image data (IDAT chunk)");
  return layout;
}

uint64_t ImageDataBytes(const PngLayout& layout) {
  // Returns 0 for an undefined depth. CheckImageData asks UndefinedFormat first, so it never
  // relies on that 0.
  if (!DepthAllowed(layout.colour_type, layout.bit_depth)) return 0;
  const uint64_t bits =
      uint64_t{layout.bit_depth} * static_cast<uint64_t>(Channels(layout.colour_type));
  const uint64_t width = static_cast<uint64_t>(layout.size.width);
  const uint64_t height = static_cast<uint64_t>(layout.size.height);
  if (layout.interlace == 0) return RowsBytes(width, height, bits);
  // Adam7: each pass takes every step-th pixel from start, in both directions.
  constexpr std::array<std::array<uint64_t, 4>, 7> kPasses = {{{0, 0, 8, 8},
                                                               {4, 0, 8, 8},
                                                               {0, 4, 4, 8},
                                                               {2, 0, 4, 4},
                                                               {0, 2, 2, 4},
                                                               {1, 0, 2, 2},
                                                               {0, 1, 1, 2}}};
  uint64_t total = 0;
  for (const auto& [x0, y0, dx, dy] : kPasses) {
    // Rounds up: with width 13, the pass starting at column 4 with step 8 gets (13 - 4 + 7) / 8 =
    // 2 columns, 4 and 12.
    const uint64_t columns = width > x0 ? (width - x0 + dx - 1) / dx : 0;
    const uint64_t rows = height > y0 ? (height - y0 + dy - 1) / dy : 0;
    total += RowsBytes(columns, rows, bits);
  }
  return total;
}

MadeText UndefinedFormat(const PngLayout& layout) {
  // Compression and filter methods are judged before colour type and depth, so a header wrong in
  // both reports only the methods.
  if (layout.compression_method != 0 || layout.filter_method != 0) {
    return MadeText(
        "compression method {compression} with filter method {filter} is no PNG format (both "
        "must be 0)",
        {MadeValue("compression", std::to_string(layout.compression_method)),
         MadeValue("filter", std::to_string(layout.filter_method))});
  }
  if (!DepthAllowed(layout.colour_type, layout.bit_depth) || layout.interlace > 1) {
    return MadeText(
        "colour type {type} with bit depth {depth} and interlace method {interlace} is no PNG "
        "format",
        {MadeValue("type", std::to_string(layout.colour_type)),
         MadeValue("depth", std::to_string(layout.bit_depth)),
         MadeValue("interlace", std::to_string(layout.interlace))});
  }
  return {};
}

MadeText CheckImageData(std::span<const unsigned char> file, const PngLayout& layout) {
  if (MadeText undefined = UndefinedFormat(layout); !undefined.empty()) return undefined;
  const uint64_t expected = ImageDataBytes(layout);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return MadeText("the image data is not valid compressed data");
  // The output is only counted; the 64 KiB buffer is overwritten on every call to inflate.
  std::array<unsigned char, 65536> out;
  uint64_t produced = 0;
  int status = Z_OK;
  for (const auto& [offset, length] : layout.image_data) {
    // Chunk data is below 2^31 bytes, so it fits in one uInt.
    stream.next_in = const_cast<unsigned char*>(file.data() + offset);
    stream.avail_in = static_cast<uInt>(length);
    // Each chunk is inflated until its bytes are used, the stream ends (inflate then returns
    // Z_STREAM_END), or the output runs past expected.
    while (stream.avail_in > 0 && status == Z_OK) {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      status = inflate(&stream, Z_NO_FLUSH);
      produced += out.size() - stream.avail_out;
      if (status == Z_BUF_ERROR) status = Z_OK;  // no progress possible with this chunk's bytes
      // Stopping once the output runs past expected keeps a small header from making the whole
      // stream inflate.
      if (produced > expected) break;
    }
    if (status != Z_OK || produced > expected) break;
  }
  // The last bytes may still be held inside the inflater.
  while (status == Z_OK && produced <= expected) {
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // With no input left, Z_SYNC_FLUSH drains any output still pending; the loop ends when a call
    // yields nothing.
    status = inflate(&stream, Z_SYNC_FLUSH);
    const size_t got = out.size() - stream.avail_out;
    produced += got;
    if (got == 0) break;
  }
  inflateEnd(&stream);
  // A stream cut short is not an error here; it shows up below as too short.
  if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
    return MadeText("the image data is not valid compressed data");
  }
  // Inflating stops just past expected, so the true length is unknown and the message says only
  // "more than".
  if (produced > expected) {
    return MadeText("the image data is too long: more than the {expected} bytes of its rows",
                    {MadeValue("expected", std::to_string(expected))});
  }
  if (produced < expected) {
    return MadeText("the image data is too short: {actual} of {expected} bytes",
                    {MadeValue("actual", std::to_string(produced)),
                     MadeValue("expected", std::to_string(expected))});
  }
  return {};
}

PngLayout CheckPngBytes(std::span<const unsigned char> file, const std::string& path,
                        PictureCheck check) {
  PngLayout layout = ReadPngLayout(file, path);
  // The image data is inflated only when the chunks themselves are intact, because CheckImageData
  // trusts the IDAT offsets.
  if (layout.damage.empty() && check == PictureCheck::kImageData) {
    layout.damage = CheckImageData(file, layout);
  }
  return layout;
}

PngLayout ReadPngFile(const std::string& path, PictureCheck check,
                      std::vector<unsigned char>& buffer) {
  // Opening at the end lets tellg give the file size.
  std::ifstream file(FileSystemPath(path), std::ios::binary | std::ios::ate);
  if (!file) throw FileError(path, SystemReason(errno));
  const std::streamoff size = file.tellg();
  if (size < 0) throw FileError(path, SystemReason(errno));
  buffer.resize(static_cast<size_t>(size));
  file.seekg(0);
  file.read(reinterpret_cast<char*>(buffer.data()), size);
  if (file.bad()) throw FileError(path, SystemReason(errno));
  // The buffer is cut to the bytes actually read, in case the file is shorter than tellg reported.
  buffer.resize(static_cast<size_t>(file.gcount()));
  return CheckPngBytes(buffer, path, check);
}
