#include "catalog/group_list.h"

#include "base/utf8.h"

namespace {

char32_t FoldLetter(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) return cp + 0x20;   // Latin-1
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 0x20;  // Greek
  if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;                 // Cyrillic
  if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;                 // Cyrillic Ѐ..Џ
  if (cp >= 0xFF21 && cp <= 0xFF3A) return cp + 0x20;               // full-width Ａ..Ｚ
  return cp;
}

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  // ASCII words, nearly all of them, without decoding.
  if (IsAscii(text)) {
    for (const char c : text) folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
    return folded;
  }
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    char32_t cp;
    if (DecodeUtf8(text, i, cp)) {
      AppendUtf8(folded, FoldLetter(cp));
    } else {
      folded += text[start];  // a stray byte stays as it is
    }
  }
  return folded;
}

uint64_t FoldedHash(std::string_view text) {
  // FNV-1a over the bytes FoldCase would give, one at a time.
  constexpr uint64_t kPrime = 0x100000001B3U;
  uint64_t hash = 0xCBF29CE484222325U;
  const auto add = [&hash](unsigned char byte) { hash = (hash ^ byte) * kPrime; };
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      add(lead >= 'A' && lead <= 'Z' ? lead + 0x20 : lead);
      ++i;
      continue;
    }
    char32_t cp;
    if (!DecodeUtf8(text, i, cp)) {
      add(lead);  // a stray byte stays as it is
      continue;
    }
    std::string folded;  // at most four bytes: no allocation
    AppendUtf8(folded, FoldLetter(cp));
    for (const char c : folded) add(static_cast<unsigned char>(c));
  }
  return hash;
}

void GroupList::Add(std::string_view word) {
  // The files of one group stand together in a sorted folder: most calls repeat the last word.
  if (!words_.empty() && word == last_word_) return;
  const auto [entry, added] = folded_.try_emplace(FoldCase(word), words_.size());
  if (added) {
    words_.emplace_back(word);
  } else if (words_[entry->second] != word) {
    refused_a_case_variant_ = true;
  }
  last_word_ = word;
}

bool GroupList::ContainsIgnoringCase(std::string_view word) const {
  return folded_.count(FoldCase(word)) != 0;
}

void GroupList::Clear() {
  words_.clear();
  folded_.clear();
  last_word_.clear();
  refused_a_case_variant_ = false;
}
