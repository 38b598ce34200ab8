/*
 * Sorts packed entries, with the upper half of the folded hash above each name's index, so a
 * lookup binary-searches the hash bits and confirms candidates by comparing folded text.
 */
#include "catalog/folded_name_index.h"

#include <algorithm>
#include <string>

#include "catalog/group_list.h"

namespace {

constexpr int kIndexBits = 32;

uint64_t HashBitsOf(std::string_view text) { return FoldedHash(text) >> kIndexBits; }

}  // namespace

FoldedNameIndex::FoldedNameIndex(const NameList& names) : names_(names) {
  entries_.reserve(names.size());
  for (uint32_t i = 0; i < names.size(); ++i) {
    entries_.push_back(HashBitsOf(names[i]) << kIndexBits | i);
  }
  std::sort(entries_.begin(), entries_.end());
}

std::optional<std::string_view> FoldedNameIndex::Find(std::string_view text) const {
  const uint64_t bits = HashBitsOf(text);
  std::optional<std::string> folded;  // made only when a hash matches
  // Entries with equal hash bits sort by the index below them, so candidates come in list order
  // and the first match is the first equal name.
  for (auto it = std::lower_bound(entries_.begin(), entries_.end(), bits << kIndexBits);
       it != entries_.end() && *it >> kIndexBits == bits; ++it) {
    const std::string_view name = names_[static_cast<uint32_t>(*it)];
    if (!folded) folded = FoldCase(text);
    if (FoldCase(name) == *folded) return name;
  }
  return std::nullopt;
}
