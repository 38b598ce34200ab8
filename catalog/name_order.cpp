#include "catalog/name_order.h"

#include <algorithm>
#include <cstdint>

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

// Appends the key under which a name sorts: its UTF-16 units with ASCII letters upper-cased,
// each written as UTF-8 writes a value (surrogates and stray bytes included). That writing keeps
// the order of the values, so comparing keys byte for byte compares the units, and a key is as
// long as the name but for characters above U+FFFF.
void AppendListingKey(std::string& key, std::string_view name) {
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    const size_t start = key.size();
    key += name;
    for (size_t i = start; i < key.size(); ++i) {
      if (key[i] >= 'a' && key[i] <= 'z') key[i] = static_cast<char>(key[i] - ('a' - 'A'));
    }
    return;
  }
  Utf16Units units(name);
  char16_t unit = 0;
  while (units.Next(unit)) AppendUtf8(key, UpperAscii(unit));
}

}  // namespace

void SortNamesInListingOrder(std::vector<std::string>& names) {
  // Each key is made once, into one block, and the sort compares keys with memcmp: a folder of
  // many files sorts in a fraction of the time a character-by-character comparison takes.
  // The first eight bytes of a key as one number: most comparisons end there without a call.
  struct Entry {
    uint64_t prefix;
    uint32_t offset;
    uint32_t length;
    uint32_t index;
  };
  const auto prefix_of = [](std::string_view key) {
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i) {
      prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
    }
    return prefix;
  };
  size_t total = 0;
  for (const std::string& name : names) total += name.size();
  std::string keys;
  keys.reserve(total + total / 4);
  std::vector<Entry> entries;
  entries.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const size_t offset = keys.size();
    AppendListingKey(keys, names[i]);
    entries.push_back({0, static_cast<uint32_t>(offset),
                       static_cast<uint32_t>(keys.size() - offset), static_cast<uint32_t>(i)});
  }
  const std::string_view all_keys = keys;
  for (Entry& entry : entries)
    entry.prefix = prefix_of(all_keys.substr(entry.offset, entry.length));
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    // A key shorter than eight bytes is padded with zero bytes, which no key holds before its
    // end, so unequal prefixes order the keys as the whole keys do.
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const std::string_view key_a = all_keys.substr(a.offset, a.length);
    const std::string_view key_b = all_keys.substr(b.offset, b.length);
    if (const int folded = key_a.compare(key_b); folded != 0) return folded < 0;
    // Names that differ only in ASCII letter case: upper case first, as the plain units say.
    if (const int plain = CompareUnits(names[a.index], names[b.index], false); plain != 0) {
      return plain < 0;
    }
    return names[a.index] < names[b.index];  // distinct names with equal units: only stray bytes
  });
  // Into sorted order in place, cycle by cycle, so that no second list of names is needed.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].index == i) continue;
    std::string held = std::move(names[i]);
    size_t at = i;
    while (entries[at].index != i) {
      const size_t from = entries[at].index;
      names[at] = std::move(names[from]);
      entries[at].index = static_cast<uint32_t>(at);
      at = from;
    }
    names[at] = std::move(held);
    entries[at].index = static_cast<uint32_t>(at);
  }
}
