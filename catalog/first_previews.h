#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/name_list.h"

// The first preview of each variation, found by the variation's text ("brow_angry"), which begins
// the preview's name: an open-addressing table of eight bytes a slot (the name's index and the
// variation's length), where a hash map would take a node of two views per preview. The list must
// outlive the table and stay as it is.
class FirstPreviews {
 public:
  explicit FirstPreviews(const NameList& names) : names_(names) {}

  // Notes the preview names[i], whose first variation_length bytes name its variation, unless a
  // preview of that variation came first: then the index of that one.
  std::optional<uint32_t> AddOrFind(uint32_t i, size_t variation_length);

 private:
  struct Entry {
    uint32_t index = kEmpty;
    uint32_t length = 0;
  };
  static constexpr uint32_t kEmpty = UINT32_MAX;

  std::string_view VariationOf(const Entry& entry) const {
    return names_[entry.index].substr(0, entry.length);
  }
  size_t SlotOf(std::string_view variation) const;
  void Grow();

  const NameList& names_;
  std::vector<Entry> slots_;
  size_t count_ = 0;
};
