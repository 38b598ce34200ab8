/*
 * Reads a byte name as Shift_JIS and writes it out as UTF-8, one character at a time. Printable
 * ASCII is kept, and single bytes 0xA1..0xDF become half-width katakana. A lead byte and the byte
 * after it go to DoubleByte, which maps whole rows by offset and finds other pairs in the sorted
 * table. If any byte or pair cannot be mapped, the whole reading is nothing, so a partial reading
 * is never returned.
 */
#include "diagnosis/shown_name.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "base/utf8.h"

namespace {

// One table row: the two-byte code, written as lead << 8 | trail, and the character it reads as.
struct ShiftJisChar {
  uint16_t code;
  char32_t cp;
};

// The two-byte codes outside the regular kana and letter rows: the symbols and kanji that part
// names use. Sorted by code.
// clang-format off
constexpr ShiftJisChar kShiftJisTable[] = {
    {0x8140, U'\u3000'},
    {0x8141, U'、'},
    {0x8142, U'。'},
    {0x8145, U'・'},
    {0x815B, U'ー'},
    {0x8160, U'～'},
    {0x8169, U'（'},
    {0x816A, U'）'},
    {0x88C3, U'暗'},
    {0x8945, U'右'},
    {0x8965, U'影'},
    {0x89BA, U'下'},
    {0x8A4A, U'開'},
    {0x8ABE, U'汗'},
    {0x8AE1, U'眼'},
    {0x8AE7, U'顔'},
    {0x8AEC, U'喜'},
    {0x8AEE, U'基'},
    {0x8B83, U'泣'},
    {0x8BC1, U'驚'},
    {0x8C69, U'景'},
    {0x8CE3, U'後'},
    {0x8CF5, U'光'},
    {0x8CFB, U'口'},
    {0x8D95, U'黒'},
    {0x8DA2, U'困'},
    {0x8DB6, U'左'},
    {0x8DB7, U'差'},
    {0x8E95, U'歯'},
    {0x8EA8, U'耳'},
    {0x8EE8, U'手'},
    {0x8EF1, U'首'},
    {0x8FAC, U'小'},
    {0x8FC6, U'照'},
    {0x8FCE, U'笑'},
    {0x8FE3, U'上'},
    {0x8FED, U'常'},
    {0x8FEE, U'情'},
    {0x9046, U'色'},
    {0x90C2, U'青'},
    {0x90D4, U'赤'},
    {0x90E3, U'舌'},
    {0x90FC, U'線'},
    {0x914F, U'前'},
    {0x9166, U'素'},
    {0x91AB, U'足'},
    {0x91CC, U'体'},
    {0x91E5, U'大'},
    {0x9286, U'中'},
    {0x92CA, U'通'},
    {0x937B, U'怒'},
    {0x93AA, U'頭'},
    {0x93B5, U'瞳'},
    {0x945A, U'濃'},
    {0x9477, U'背'},
    {0x9492, U'白'},
    {0x9496, U'薄'},
    {0x94AF, U'髪'},
    {0x94BC, U'半'},
    {0x94FB, U'眉'},
    {0x9540, U'鼻'},
    {0x955C, U'表'},
    {0x959E, U'服'},
    {0x95AA, U'分'},
    {0x95C2, U'閉'},
    {0x966A, U'頬'},
    {0x967B, U'本'},
    {0x96DA, U'目'},
    {0x97DC, U'涙'},
    {0x9872, U'腕'},
};
// clang-format on

constexpr bool SortedByCode() {
  for (size_t i = 1; i < std::size(kShiftJisTable); ++i) {
    if (kShiftJisTable[i - 1].code >= kShiftJisTable[i].code) return false;
  }
  return true;
}
// DoubleByte searches with lower_bound, which needs strictly rising codes; an unsorted or repeated
// row stops the build instead of making lookups miss.
static_assert(SortedByCode(), "the table is searched by halves");

std::optional<char32_t> DoubleByte(unsigned lead, unsigned trail) {
  // Rows that run in step with Unicode are computed by offset: lead 0x82 with trail 0xA4 gives
  // U'ぁ' + 5.
  if (lead == 0x82 && trail >= 0x9F && trail <= 0xF1) return U'ぁ' + (trail - 0x9F);
  if (lead == 0x83 && trail >= 0x40 && trail <= 0x7E) return U'ァ' + (trail - 0x40);
  // The katakana row skips trail 0x7F, so its second half restarts at U'ム': trail 0x80 gives ム, as
  // in the test bytes \x83\x80.
  if (lead == 0x83 && trail >= 0x80 && trail <= 0x96) return U'ム' + (trail - 0x80);
  if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) return U'０' + (trail - 0x4F);
  if (lead == 0x82 && trail >= 0x60 && trail <= 0x79) return U'Ａ' + (trail - 0x60);
  if (lead == 0x82 && trail >= 0x81 && trail <= 0x9A) return U'ａ' + (trail - 0x81);
  // Any other pair is looked up in the table; a code that is not there gives nothing.
  const auto code = static_cast<uint16_t>(lead << 8 | trail);
  const auto* it =
      std::lower_bound(std::begin(kShiftJisTable), std::end(kShiftJisTable), code,
                       [](const ShiftJisChar& row, uint16_t wanted) { return row.code < wanted; });
  if (it == std::end(kShiftJisTable) || it->code != code) return std::nullopt;
  return it->cp;
}

}  // namespace

std::optional<std::string> ShiftJisReading(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto lead = static_cast<unsigned char>(name[i]);
    // Only printable ASCII passes; a control byte such as 0x01 makes the whole name unreadable.
    if (lead >= 0x20 && lead < 0x7F) {
      out += static_cast<char>(lead);
    } else if (lead >= 0xA1 && lead <= 0xDF) {
      AppendUtf8(out, U'｡' + (lead - 0xA1));  // half-width katakana
    } else if (((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) &&
               i + 1 < name.size()) {
      // The ++i consumes the trail byte, so the loop's own ++i then moves past the whole pair.
      const auto trail = static_cast<unsigned char>(name[++i]);
      const std::optional<char32_t> cp = DoubleByte(lead, trail);
      if (!cp) return std::nullopt;
      AppendUtf8(out, *cp);
    } else {
      return std::nullopt;
    }
  }
  return out;
}
