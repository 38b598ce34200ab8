/*
 * Indexes a NameList in a power-of-two table of name positions with linear probing; lookups walk
 * from a name's hashed slot until they meet an empty one.
 */
#include "base/name_index.h"

#include <cstring>

namespace {

// A quick hash of a name, eight bytes at a time: the table needs spread, not strength.
uint64_t HashOfName(std::string_view name) {
  constexpr uint64_t kMix = 0xFF51AFD7ED558CCDU;
  uint64_t hash = name.size() * 0x9E3779B97F4A7C15U;
  size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, name.data() + i, 8);
    hash = (hash ^ bytes) * kMix;
    hash ^= hash >> 32;
  }
  uint64_t last = 0;
  // The last zero to seven bytes are folded in as one number, the first byte most significant;
  // with no tail, last stays 0.
  for (; i < name.size(); ++i) last = (last << 8) | static_cast<unsigned char>(name[i]);
  hash = (hash ^ last) * kMix;
  return hash ^ (hash >> 29);
}

}  // namespace

NameIndex::NameIndex(const NameList& names) : names_(names) {
  size_t capacity = 16;
  while (capacity < names.size() * 2) capacity *= 2;
  slots_.assign(capacity, kEmpty);
  for (uint32_t i = 0; i < names.size(); ++i) {
    size_t slot = SlotOf(names[i]);
    while (slots_[slot] != kEmpty && names_[slots_[slot]] != names[i]) slot = Next(slot);
    if (slots_[slot] == kEmpty) slots_[slot] = i;  // the first of equal names is found
  }
}

std::optional<size_t> NameIndex::Find(std::string_view name) const {
  for (size_t slot = SlotOf(name); slots_[slot] != kEmpty; slot = Next(slot)) {
    if (names_[slots_[slot]] == name) return slots_[slot];
  }
  return std::nullopt;
}

size_t NameIndex::SlotOf(std::string_view name) const {
  return HashOfName(name) & (slots_.size() - 1);
}
