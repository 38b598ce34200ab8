#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/made_text.h"

// The largest member a zip archive may give this program: far beyond any score, and small enough
// that a damaged or hostile size never becomes a huge allocation.
inline constexpr uint64_t kMaxZipMemberBytes = uint64_t{64} << 20;

// One file in a zip archive, as its central directory lists it.
struct ZipMember {
  std::string name;
  uint16_t flags = 0;
  uint16_t method = 0;  // 0 stored, 8 deflated
  uint32_t crc = 0;
  uint64_t compressed_size = 0;
  uint64_t size = 0;
  uint64_t local_header = 0;  // the offset of its local header
};

// A zip archive's members, or the problem that makes it unreadable. Problems are made texts with
// "{file}" and, where the place is known, "{byte}".
struct ZipDirectory {
  std::vector<ZipMember> members;
  MadeText problem;
};

ZipDirectory ReadZipDirectory(std::string_view archive);

// One member's bytes, inflated and checked against its CRC-32 and size, or the problem.
struct ZipContent {
  std::string bytes;
  MadeText problem;
};

ZipContent ReadZipMember(std::string_view archive, const ZipMember& member,
                         uint64_t max_bytes = kMaxZipMemberBytes);
