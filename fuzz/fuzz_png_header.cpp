// ParsePngHeader on arbitrary bytes: no crash and no read past the input (libFuzzer hands over
// an exactly sized heap copy, so AddressSanitizer sees any over-read), a size only for a header
// that really is one, and a reason for every rejection.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "base/file_error.h"
#include "catalog/png_size.h"
#include "fuzz/fuzz_check.h"

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// What a well-formed header is, written out independently of the reader.
bool IsValidHeader(const uint8_t* data, size_t size) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 33 || std::memcmp(data, kSignature, 8) != 0) return false;
  if (BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  if (crc32(0, data + 12, 17) != BigEndian32(data + 29)) return false;
  const uint32_t width = BigEndian32(data + 16);
  const uint32_t height = BigEndian32(data + 20);
  return width >= 1 && width <= 0x7FFFFFFF && height >= 1 && height <= 0x7FFFFFFF;
}

// The size, or nothing with the reason.
std::optional<PngSize> Parse(const uint8_t* data, size_t size, std::string& reason) {
  try {
    return ParsePngHeader(data, size, "x.png");
  } catch (const FileError& error) {
    reason = error.reason();
    return std::nullopt;
  }
}

// What a report shows of a run; built only when a check fails, as most runs take a few
// microseconds and this would be the largest part of them.
std::string Shown(size_t size, const std::string& reason) {
  return "size " + std::to_string(size) + ", reason \"" + reason + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string reason;
  const auto png = Parse(data, size, reason);
  FUZZ_CHECK(png.has_value() == IsValidHeader(data, size), Shown(size, reason));
  if (png) {
    FUZZ_CHECK(static_cast<uint32_t>(png->width) == BigEndian32(data + 16), Shown(size, reason));
    FUZZ_CHECK(static_cast<uint32_t>(png->height) == BigEndian32(data + 20), Shown(size, reason));
  } else {
    FUZZ_CHECK(!reason.empty(), Shown(size, reason));
  }

  // ReadPngSize hands over only the first kPngHeaderBytes: they alone must decide the answer.
  if (size > kPngHeaderBytes) {
    std::string head_reason;
    const auto head = Parse(data, kPngHeaderBytes, head_reason);
    FUZZ_CHECK(head.has_value() == png.has_value() && head_reason == reason, Shown(size, reason));
  }
  return 0;
}
