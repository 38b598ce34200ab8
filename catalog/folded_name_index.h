#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/name_list.h"

// Finds a name of a NameList equal to a text without regard to letter case (as FoldCase compares),
// keeping eight bytes a name: part of the folded name's hash and the name's index, sorted, where
// a folded copy of every name would cost many times that. The list must outlive the index and
// stay as it is.
class FoldedNameIndex {
 public:
  explicit FoldedNameIndex(const NameList& names);

  // The first name in list order equal to text without regard to case, or nothing.
  std::optional<std::string_view> Find(std::string_view text) const;

 private:
  const NameList& names_;
  std::vector<uint64_t> entries_;  // hash bits above, index below
};
