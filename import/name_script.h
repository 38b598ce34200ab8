#pragma once

#include <string_view>

// The script a painter named layers in, which decides the words of the file names an eye or
// mouth group gets: the folder's English words or its Japanese ones.
enum class NameScript {
  kLatin,     // no Japanese character: "eyes", "open"
  kJapanese,  // kanji or hiragana among its Japanese characters: "目", "開き", "あ"
  kKatakana,  // Japanese in katakana alone: "ア", "ノーハイライト"
};

// The script of normalised layer words (half-width katakana already full-width).
NameScript ScriptOfWords(std::string_view words);

// The script of a set of names, such as a group's and its children's: Latin when none is
// Japanese, katakana when every Japanese one is katakana, Japanese otherwise.
class SetScript {
 public:
  void Add(std::string_view words);
  NameScript script() const;

 private:
  bool katakana_ = false;
  bool japanese_ = false;
};
