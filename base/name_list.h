#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A list of names kept in a few large blocks of text: a folder of a hundred thousand files costs
// a few allocations, not one per name. Blocks never move once filled, so a growing list copies
// no text, and a new order moves twelve bytes a name, not the names.
class NameList {
 public:
  NameList() = default;
  explicit NameList(const std::vector<std::string>& names);

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  std::string_view operator[](size_t i) const {
    const Entry& entry = entries_[i];
    return std::string_view(blocks_[entry.block].data() + entry.offset, entry.length);
  }

  void push_back(std::string_view name);

  // Puts the names in a new order: order[k] is the index of the name that comes k-th.
  void Reorder(std::span<const uint32_t> order);

  // Equal when the names are, one by one.
  bool operator==(const NameList& other) const;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    Iterator() = default;
    Iterator(const NameList* list, size_t i) : list_(list), i_(i) {}
    std::string_view operator*() const { return (*list_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++i_;
      return before;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const NameList* list_ = nullptr;
    size_t i_ = 0;
  };
  using iterator = Iterator;
  using const_iterator = Iterator;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  struct Entry {
    uint32_t block;
    uint32_t offset;
    uint32_t length;
  };
  std::vector<std::string> blocks_;  // filled up to their capacity, never grown past it
  std::vector<Entry> entries_;
};
