#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Folds letter case for comparisons that ignore it: ASCII, Latin-1, Greek, Cyrillic and the
// full-width Latin letters. Other characters are kept as they are.
std::string FoldCase(std::string_view text);

// A hash of FoldCase(text), made without a copy: texts equal without regard to case hash alike.
uint64_t FoldedHash(std::string_view text);

// The distinct group words of a folder in the order of first addition. A word that differs from
// an entry only in letter case is not added again: the spelling met first is kept.
class GroupList {
 public:
  // Appends the word unless an entry equal to it without regard to case is already there.
  void Add(std::string_view word);
  bool ContainsIgnoringCase(std::string_view word) const;
  void Clear();

  size_t size() const { return words_.size(); }
  bool empty() const { return words_.empty(); }
  const std::string& operator[](size_t i) const { return words_[i]; }
  std::vector<std::string>::const_iterator begin() const { return words_.begin(); }
  std::vector<std::string>::const_iterator end() const { return words_.end(); }
  const std::vector<std::string>& words() const { return words_; }
  // True once a word was refused for differing from an entry only in letter case.
  bool RefusedACaseVariant() const { return refused_a_case_variant_; }

  bool operator==(const GroupList& other) const { return words_ == other.words_; }

 private:
  std::vector<std::string> words_;
  // Hashed folded spellings and the entry of each, so that a folder with many groups is not
  // scanned once per word.
  std::unordered_map<std::string, size_t> folded_;
  std::string last_word_;  // the word of the last call, which is in the list
  bool refused_a_case_variant_ = false;
};
