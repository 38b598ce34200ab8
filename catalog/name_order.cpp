#include "catalog/name_order.h"

#include <algorithm>

#include "base/utf8.h"

namespace {

// The UTF-16 code units of a UTF-8 name, one at a time, without making a copy of the name. A
// malformed byte becomes a unit of its own value, so that the order stays total.
class Utf16Units {
 public:
  explicit Utf16Units(std::string_view text) : text_(text) {}

  // False at the end of the name.
  bool Next(char16_t& unit) {
    if (pending_ != 0) {
      unit = pending_;
      pending_ = 0;
      return true;
    }
    if (i_ >= text_.size()) return false;
    const size_t start = i_;
    char32_t cp;
    if (!DecodeUtf8Fast(text_, i_, cp)) cp = static_cast<unsigned char>(text_[start]);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit = static_cast<char16_t>(0xD800 + (cp >> 10));
      pending_ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      unit = static_cast<char16_t>(cp);
    }
    return true;
  }

 private:
  std::string_view text_;
  size_t i_ = 0;
  char16_t pending_ = 0;
};

char16_t UpperAscii(char16_t unit) {
  return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

// Compares the code units of two names, with ASCII letters upper-cased when fold is set.
int CompareUnits(std::string_view a, std::string_view b, bool fold) {
  Utf16Units units_a(a);
  Utf16Units units_b(b);
  for (;;) {
    char16_t unit_a = 0;
    char16_t unit_b = 0;
    const bool more_a = units_a.Next(unit_a);
    const bool more_b = units_b.Next(unit_b);
    if (!more_a || !more_b) return static_cast<int>(more_a) - static_cast<int>(more_b);
    if (fold) {
      unit_a = UpperAscii(unit_a);
      unit_b = UpperAscii(unit_b);
    }
    if (unit_a != unit_b) return unit_a < unit_b ? -1 : 1;
  }
}

bool ListingOrderLess(const std::string& a, const std::string& b) {
  if (const int folded = CompareUnits(a, b, true); folded != 0) return folded < 0;
  if (const int plain = CompareUnits(a, b, false); plain != 0) return plain < 0;
  return a < b;  // distinct names with equal units: only malformed bytes
}

}  // namespace

void SortNamesInListingOrder(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), ListingOrderLess);
}
