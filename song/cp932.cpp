#include "song/cp932.h"

#include <cstddef>
#include <cstdint>

#include "base/utf8.h"

namespace {

// Leads 0x81-0x9F then 0xE0-0xFC, each with trails 0x40-0xFC; 0 where the code is no character.
constexpr uint16_t kDoubleByteCodes[] = {
#include "song/cp932_table.inc"
};
constexpr size_t kFirstTrail = 0x40;
constexpr size_t kLastTrail = 0xFC;
constexpr size_t kTrailsPerLead = kLastTrail - kFirstTrail + 1;
static_assert(sizeof kDoubleByteCodes / sizeof kDoubleByteCodes[0] == 60 * kTrailsPerLead);

// The row of a lead byte in kDoubleByteCodes, or -1 when the byte leads no double-byte code.
int LeadRow(unsigned byte) {
  if (byte >= 0x81 && byte <= 0x9F) return static_cast<int>(byte - 0x81);
  if (byte >= 0xE0 && byte <= 0xFC) return static_cast<int>(byte - 0xE0 + 31);
  return -1;
}

}  // namespace

std::optional<std::string> DecodeCp932(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else if (byte >= 0xA1 && byte <= 0xDF) {
      AppendUtf8(out, 0xFF61 + (byte - 0xA1));  // half-width katakana
    } else {
      const int row = LeadRow(byte);
      if (row < 0 || i + 1 == bytes.size()) return std::nullopt;
      const auto trail = static_cast<unsigned char>(bytes[++i]);
      if (trail < kFirstTrail || trail > kLastTrail) return std::nullopt;
      const char32_t c =
          kDoubleByteCodes[static_cast<size_t>(row) * kTrailsPerLead + (trail - kFirstTrail)];
      if (c == 0) return std::nullopt;
      AppendUtf8(out, c);
    }
  }
  return out;
}
