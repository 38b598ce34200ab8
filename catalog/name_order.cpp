#include "catalog/name_order.h"

#include <algorithm>

#include "base/utf8.h"

namespace {

// UTF-16 code units of a UTF-8 name; a malformed byte becomes a unit of its own value so that
// the order stays total.
std::u16string ToUtf16Units(const std::string& name) {
  std::u16string units;
  units.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    const size_t start = i;
    char32_t cp;
    if (!DecodeUtf8(name, i, cp)) cp = static_cast<unsigned char>(name[start]);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (cp >> 10));
      units += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      units += static_cast<char16_t>(cp);
    }
  }
  return units;
}

std::u16string UpperAscii(std::u16string units) {
  for (char16_t& u : units) {
    if (u >= u'a' && u <= u'z') u = static_cast<char16_t>(u - (u'a' - u'A'));
  }
  return units;
}

}  // namespace

void SortNamesInListingOrder(std::vector<std::string>& names) {
  struct Keyed {
    std::u16string upper;
    std::u16string plain;
    size_t index;
  };
  std::vector<Keyed> keys;
  keys.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    std::u16string plain = ToUtf16Units(names[i]);
    keys.push_back({UpperAscii(plain), std::move(plain), i});
  }
  std::sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
    if (a.upper != b.upper) return a.upper < b.upper;
    if (a.plain != b.plain) return a.plain < b.plain;
    return a.index < b.index;  // distinct names with equal units: only malformed bytes
  });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (const Keyed& k : keys) sorted.push_back(std::move(names[k.index]));
  names = std::move(sorted);
}
