#include "base/name_list.h"

#include <utility>

NameList::NameList(const std::vector<std::string>& names) {
  for (const std::string& name : names) push_back(name);
}

void NameList::push_back(std::string_view name) {
  text_ += name;
  ends_.push_back(static_cast<uint32_t>(text_.size()));
}

void NameList::Reorder(std::span<const uint32_t> order) {
  NameList reordered;
  reordered.text_.reserve(text_.size());
  reordered.ends_.reserve(ends_.size());
  for (const uint32_t i : order) reordered.push_back((*this)[i]);
  *this = std::move(reordered);
}
