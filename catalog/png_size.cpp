/*
 * Reads a PNG's width and height from its first 33 bytes alone, the 8-byte signature and the IHDR
 * chunk, without touching pixel data. ReadPngSize reads at most that many bytes from a file and
 * hands however many arrived to ParsePngHeader. ParsePngHeader checks, in order, the signature,
 * the number of bytes given, the chunk type, the IHDR length, the checksum and the range of each
 * dimension. It throws a FileError carrying the path at the first check that fails.
 */
#include "catalog/png_size.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "base/system_reason.h"

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores integers most significant byte first, so the bytes 00 00 01 E0 read as 480.
uint32_t ReadBigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

PngSize ParsePngHeader(const unsigned char* data, size_t size, const std::string& path) {
  // The signature is tested before the length, so short input that does not begin like a PNG is
  // reported as no PNG rather than as truncated; an empty input stops at the size test before
  // memcmp reads anything.
  if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
    throw FileError(path, MadeText("not a PNG file"));
  }
  if (size < kPngHeaderBytes) {
    throw FileError(path, MadeText("truncated PNG header"));
  }
  const unsigned char* chunk = data + 8;  // length, type, 13 data bytes, CRC
  if (std::memcmp(chunk + 4, "IHDR", 4) != 0) {
    throw FileError(path, MadeText("first chunk is not IHDR"));
  }
  if (const uint32_t length = ReadBigEndian32(chunk); length != 13) {
    throw FileError(path, MadeText("IHDR chunk length is {length}, not 13",
                                   {MadeValue("length", std::to_string(length))}));
  }
  // The checksum covers the type and the 13 data bytes, 17 in all, and its stored value follows
  // them at offset 21 within the chunk, which is byte 29 of the file.
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), chunk + 4, 4 + 13);
  if (crc != ReadBigEndian32(chunk + 21)) {
    throw FileError(path, MadeText("IHDR checksum mismatch"));
  }
  const uint32_t width = ReadBigEndian32(chunk + 8);
  const uint32_t height = ReadBigEndian32(chunk + 12);
  for (const auto& [msgid, value] :
       {std::pair{CatalogueId("image width {value} is out of range (1 to 2147483647)"), width},
        std::pair{CatalogueId("image height {value} is out of range (1 to 2147483647)"), height}}) {
    // The upper bound keeps each value within int32_t for the casts below: 0x80000000, 2147483648,
    // is rejected. Width is tested before height, so the width is named when both are bad.
    if (value == 0 || value > 0x7FFFFFFFu) {
      throw FileError(path, MadeText(msgid, {MadeValue("value", std::to_string(value))}));
    }
  }
  return PngSize{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

PngSize ReadPngSize(const std::string& path) {
  std::ifstream file(FileSystemPath(path), std::ios::binary);
  if (!file) throw FileError(path, SystemReason(errno));
  unsigned char header[kPngHeaderBytes];
  file.read(reinterpret_cast<char*>(header), sizeof header);
  if (file.bad()) throw FileError(path, SystemReason(errno));
  // A file shorter than 33 bytes sets eof and fail but not bad, so the short count still goes to
  // ParsePngHeader, which names what is wrong with those bytes.
  return ParsePngHeader(header, static_cast<size_t>(file.gcount()), path);
}
