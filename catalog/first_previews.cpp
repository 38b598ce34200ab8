/*
 * Keeps the first preview name met for each variation in an open-addressing table with linear
 * probing; a slot holds only a name index and a prefix length, so the variation text is read back
 * from the name list.
 */
#include "catalog/first_previews.h"

#include <functional>

std::optional<uint32_t> FirstPreviews::AddOrFind(uint32_t i, size_t variation_length) {
  // Grows before an insert could pass half full, so probing always meets an empty slot; an empty
  // table grows to 64.
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  const std::string_view variation = names_[i].substr(0, variation_length);
  size_t slot = SlotOf(variation);
  for (; slots_[slot].index != kEmpty; slot = (slot + 1) & (slots_.size() - 1)) {
    if (VariationOf(slots_[slot]) == variation) return slots_[slot].index;
  }
  slots_[slot] = {i, static_cast<uint32_t>(variation_length)};
  ++count_;
  return std::nullopt;
}

size_t FirstPreviews::SlotOf(std::string_view variation) const {
  return std::hash<std::string_view>{}(variation) & (slots_.size() - 1);
}

// Twice the slots, so that at most half are taken and a search ends soon.
void FirstPreviews::Grow() {
  std::vector<Entry> old(slots_.empty() ? 64 : slots_.size() * 2);
  old.swap(slots_);
  for (const Entry& entry : old) {
    if (entry.index == kEmpty) continue;
    size_t slot = SlotOf(VariationOf(entry));
    while (slots_[slot].index != kEmpty) slot = (slot + 1) & (slots_.size() - 1);
    slots_[slot] = entry;
  }
}
