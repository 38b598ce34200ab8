#include "catalog/name_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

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

// Compares the code units of two names.
int CompareUnits(std::string_view a, std::string_view b) {
  Utf16Units units_a(a);
  Utf16Units units_b(b);
  for (;;) {
    char16_t unit_a = 0;
    char16_t unit_b = 0;
    const bool more_a = units_a.Next(unit_a);
    const bool more_b = units_b.Next(unit_b);
    if (!more_a || !more_b) return static_cast<int>(more_a) - static_cast<int>(more_b);
    if (unit_a != unit_b) return unit_a < unit_b ? -1 : 1;
  }
}

// Appends the key under which a name sorts: its UTF-16 units, each written as UTF-8 writes a
// value (surrogates and stray bytes included). That writing keeps the order of the values, so
// comparing keys byte for byte compares the units.
void AppendUnitsKey(std::string& key, std::string_view name) {
  Utf16Units units(name);
  char16_t unit = 0;
  while (units.Next(unit)) AppendUtf8(key, unit);
}

// True when a name's bytes are its own key, as nearly every name's are: well-formed UTF-8 without
// characters beyond U+FFFF (each of which takes two UTF-16 units, while UTF-8 writes any other
// character as it writes the value of its one unit).
bool IsItsOwnKey(std::string_view name) {
  if (IsAscii(name)) return true;
  // A byte from 0xF0 up begins a character beyond U+FFFF or is no UTF-8 at all.
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0xF0) return false;
  }
  return FindInvalidUtf8(name) == std::string_view::npos;
}

// Eight key bytes with ASCII a-z taken as A-Z, all at once, as the sort reads them: a byte below
// 0x80 is a-z when adding 0x80 - 'a' to it sets its top bit and adding 0x80 - 'z' - 1 does not;
// such a byte loses 0x20. Bytes from 0x80 up (parts of longer characters) stay as they are.
uint64_t UpperCasedAscii(uint64_t bytes) {
  constexpr uint64_t kEach = 0x0101010101010101U;
  constexpr uint64_t kTops = 0x80 * kEach;
  const uint64_t low_bits = bytes & ~kTops;
  const uint64_t at_least_a = low_bits + (0x80 - 'a') * kEach;
  const uint64_t above_z = low_bits + (0x80 - 'z' - 1) * kEach;
  return bytes - ((at_least_a & ~above_z & ~bytes & kTops) >> 2);
}

// A name in the sort: its index, its key's length, and eight bytes of its key as one number, taken
// from the depth the sort has reached. Sixteen bytes, so that the radix passes move little.
struct SortEntry {
  uint64_t chunk;
  uint32_t index;
  uint32_t length;
};

// Eight bytes read from memory as the number whose first byte is the highest.
uint64_t BigEndianValue(uint64_t bytes) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(bytes);
  return bytes;
}

// How far a key reaches past depth, counted up to 9: a key that ends inside the chunk sorts before
// the keys that share the chunk and go on.
uint32_t ReachFrom(const SortEntry& entry, size_t depth) {
  return static_cast<uint32_t>(std::min<size_t>(entry.length - depth, 9));
}

// A radix sort's counts of every byte of the chunk and of the reach, made in one pass.
struct DigitCounts {
  std::array<std::array<uint32_t, 256>, 8> byte{};  // byte[k]: the byte k places from the end
  std::array<uint32_t, 256> reach{};
};

// One stable pass of a radix sort from one span into another by one byte-sized digit of each
// entry, whose counts are given. False, moving nothing, when every entry has the same digit.
template <typename Digit>
bool RadixPass(std::span<const SortEntry> from, std::span<SortEntry> to,
               std::array<uint32_t, 256> counts, const Digit& digit) {
  if (counts[digit(from.front())] == from.size()) return false;
  uint32_t sum = 0;
  for (uint32_t& count : counts) sum += std::exchange(count, sum);
  for (const SortEntry& entry : from) to[counts[digit(entry)]++] = entry;
  return true;
}

// Sorts the names by their keys, eight bytes at a time: each run of keys that agree so far is
// sorted by its next eight bytes as a whole number, a radix sort for long runs. Names that share a
// long beginning ("part3_state10..." by the ten thousand) then cost a few passes over small
// entries, not a long memcmp in every comparison.
class KeySorter {
 public:
  // keys[i]: where the key of name i starts; its length is in its entry.
  explicit KeySorter(std::span<const char* const> keys) : keys_(keys) {}

  // tie_less orders entries whose keys are equal.
  template <typename TieLess>
  void Sort(std::span<SortEntry> entries, const TieLess& tie_less) {
    spare_.resize(entries.size());
    SortRun(entries, std::span<SortEntry>(spare_), 0, tie_less);
    spare_ = {};
  }

 private:
  // Below this many entries a comparison sort is quicker than passes over 256 counters.
  static constexpr size_t kRadixFrom = 256;

  // Eight bytes of a key from depth on, upper-cased, the first one highest; zero bytes stand past
  // its end.
  uint64_t ChunkAt(const SortEntry& entry, size_t depth) const {
    const char* key = keys_[entry.index] + depth;
    uint64_t bytes = 0;
    if (entry.length >= depth + 8) {
      std::memcpy(&bytes, key, 8);
    } else {
      char last[8] = {};
      for (size_t i = 0; depth + i < entry.length; ++i) last[i] = key[i];
      std::memcpy(&bytes, last, 8);
    }
    return BigEndianValue(UpperCasedAscii(bytes));
  }

  // Sorts a run of entries whose keys agree on their first depth bytes. spare is as long as run
  // and free to overwrite.
  template <typename TieLess>
  void SortRun(std::span<SortEntry> run, std::span<SortEntry> spare, size_t depth,
               const TieLess& tie_less) {
    for (SortEntry& entry : run) entry.chunk = ChunkAt(entry, depth);
    const auto less = [depth](const SortEntry& a, const SortEntry& b) {
      if (a.chunk != b.chunk) return a.chunk < b.chunk;
      return ReachFrom(a, depth) < ReachFrom(b, depth);
    };
    if (run.size() < kRadixFrom) {
      std::sort(run.begin(), run.end(), less);
    } else {
      // Least significant digit first: the reach, then the chunk's bytes from the last one.
      auto counts = std::make_unique<DigitCounts>();
      for (const SortEntry& entry : run) {
        ++counts->reach[ReachFrom(entry, depth)];
        for (size_t k = 0; k < 8; ++k) ++counts->byte[k][(entry.chunk >> (8 * k)) & 0xFF];
      }
      std::span<SortEntry> in = run;
      std::span<SortEntry> out = spare;
      if (RadixPass(in, out, counts->reach,
                    [depth](const SortEntry& e) { return ReachFrom(e, depth); })) {
        std::swap(in, out);
      }
      for (size_t k = 0; k < 8; ++k) {
        if (RadixPass(in, out, counts->byte[k],
                      [k](const SortEntry& e) { return (e.chunk >> (8 * k)) & 0xFF; })) {
          std::swap(in, out);
        }
      }
      if (in.data() != run.data()) std::copy(in.begin(), in.end(), run.begin());
    }
    for (size_t begin = 0; begin < run.size();) {
      size_t end = begin + 1;
      while (end < run.size() && !less(run[begin], run[end])) ++end;
      if (end - begin > 1) {
        const std::span<SortEntry> same = run.subspan(begin, end - begin);
        if (ReachFrom(same.front(), depth) <= 8) {
          std::sort(same.begin(), same.end(), tie_less);  // the keys end here: they are equal
        } else {
          SortRun(same, spare.subspan(begin, end - begin), depth + 8, tie_less);
        }
      }
      begin = end;
    }
  }

  std::span<const char* const> keys_;
  std::vector<SortEntry> spare_;
};

// The indices of the names in sorted order.
std::vector<uint32_t> ListingOrder(const NameList& names) {
  // A name is read in place as its own key; only the few others get a key made, all of them into
  // one block. Its pointers are taken once the block is complete.
  std::string units_keys;
  std::vector<std::pair<uint32_t, size_t>> units_key_starts;  // name index, offset in the block
  std::vector<const char*> keys(names.size());
  std::vector<SortEntry> entries;
  entries.reserve(names.size());
  for (uint32_t i = 0; i < names.size(); ++i) {
    const std::string_view name = names[i];
    if (IsItsOwnKey(name)) {
      keys[i] = name.data();
      entries.push_back({0, i, static_cast<uint32_t>(name.size())});
    } else {
      const size_t start = units_keys.size();
      AppendUnitsKey(units_keys, name);
      units_key_starts.emplace_back(i, start);
      entries.push_back({0, i, static_cast<uint32_t>(units_keys.size() - start)});
    }
  }
  for (const auto& [i, start] : units_key_starts) keys[i] = units_keys.data() + start;
  KeySorter(keys).Sort(entries, [&](const SortEntry& a, const SortEntry& b) {
    // Names that differ only in ASCII letter case: upper case first, as the plain units say.
    if (const int plain = CompareUnits(names[a.index], names[b.index]); plain != 0) {
      return plain < 0;
    }
    return names[a.index] < names[b.index];  // distinct names with equal units: only stray bytes
  });
  std::vector<uint32_t> order;
  order.reserve(entries.size());
  for (const SortEntry& entry : entries) order.push_back(entry.index);
  return order;
}

}  // namespace

void SortNamesInListingOrder(NameList& names) { names.Reorder(ListingOrder(names)); }
