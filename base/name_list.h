#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A list of names kept in one block of text: a folder of a hundred thousand files costs a few
// allocations, not one per name, and going through the names reads memory in order.
class NameList {
 public:
  NameList() = default;
  explicit NameList(const std::vector<std::string>& names);

  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }

  std::string_view operator[](size_t i) const {
    const uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }

  void push_back(std::string_view name);

  // Puts the names in a new order: order[k] is the index of the name that comes k-th.
  void Reorder(std::span<const uint32_t> order);

  bool operator==(const NameList&) const = default;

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
  std::string text_;           // the names one after another
  std::vector<uint32_t> ends_;  // where each name ends in text_
};
