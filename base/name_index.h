#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/name_list.h"

// Finds a name of a NameList by its text without copying it: an open-addressing table of
// indices, four bytes a slot, where a hash map would take a node per name. The list must outlive
// the index and stay as it is.
class NameIndex {
 public:
  explicit NameIndex(const NameList& names);

  // The index of the first name equal to name, or nothing.
  std::optional<size_t> Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name).has_value(); }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;

  size_t SlotOf(std::string_view name) const;
  size_t Next(size_t slot) const { return (slot + 1) & (slots_.size() - 1); }

  const NameList& names_;
  std::vector<uint32_t> slots_;
};
