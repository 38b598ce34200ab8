/*
 * Appends names into large reserved text blocks and keeps a block, offset and length entry for
 * each name; reordering and comparing touch only the entries.
 */
#include "base/name_list.h"

#include <algorithm>
#include <utility>

namespace {

// Large enough that a folder's names take a few blocks, small enough that a small folder wastes
// little.
constexpr size_t kBlockSize = size_t{64} * 1024;

}  // namespace

NameList::NameList(const std::vector<std::string>& names) {
  for (const std::string& name : names) push_back(name);
}

void NameList::push_back(std::string_view name) {
  // A name that does not fit the current block's reserved room opens a new block, so no block ever
  // reallocates and no view moves; a name over 64 KiB gets a block sized to it.
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < name.size()) {
    blocks_.emplace_back().reserve(std::max(kBlockSize, name.size()));
  }
  std::string& block = blocks_.back();
  entries_.push_back({static_cast<uint32_t>(blocks_.size() - 1),
                      static_cast<uint32_t>(block.size()), static_cast<uint32_t>(name.size())});
  block += name;
}

void NameList::Reorder(std::span<const uint32_t> order) {
  std::vector<Entry> reordered;
  reordered.reserve(order.size());
  for (const uint32_t i : order) reordered.push_back(entries_[i]);
  entries_ = std::move(reordered);
}

bool NameList::operator==(const NameList& other) const {
  if (size() != other.size()) return false;
  for (size_t i = 0; i < size(); ++i) {
    if ((*this)[i] != other[i]) return false;
  }
  return true;
}
