#include "import/part_file_name.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

constexpr size_t kMaxFileNameBytes = 255;
// The name's own bytes: ".png" follows it, and a drawn preview's "_p" comes before that.
constexpr size_t kMaxNameBytes = kMaxFileNameBytes - std::string_view(".png").size() - 2;
// Half of it, whatever the state word: every part of a group cuts its group word alike.
constexpr size_t kMaxGroupBytes = (kMaxNameBytes - 1) / 2;
constexpr size_t kHashBytes = 9;  // "-" and 8 hex digits
constexpr std::string_view kFallbackWord = "part";

void Note(PartNameChange& change, PartNameChange cause) {
  if (change == PartNameChange::kNone || cause < change) change = cause;
}

// The characters no file name may hold on some system become their full-width forms, control
// characters are dropped.
std::string FileSafe(std::string_view words) {
  std::string name;
  for (const char c : words) {
    constexpr std::string_view kForbidden = "/\\:*?\"<>|";
    if (kForbidden.find(c) != std::string_view::npos) {
      // U+FF01 + (c - '!') is the full-width form of every printable ASCII character.
      const auto full = static_cast<char32_t>(0xFF01 + (c - '!'));
      name += static_cast<char>(0xE0 | (full >> 12));
      name += static_cast<char>(0x80 | ((full >> 6) & 0x3F));
      name += static_cast<char>(0x80 | (full & 0x3F));
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
      name += c;
    }
  }
  return name;
}

std::string HashText(std::string_view words) {
  uint32_t hash = 2166136261U;
  for (const char c : words) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619U;
  }
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text(8, '0');
  for (size_t i = 8; i-- > 0; hash >>= 4) text[i] = kDigits[hash & 0xF];
  return text;
}

// A word longer than limit bytes: its start, cut at a character boundary, "-" and its hash.
std::string Shortened(const std::string& word, size_t limit) {
  if (word.size() <= limit) return word;
  size_t keep = limit - kHashBytes;
  while (keep > 0 && (static_cast<unsigned char>(word[keep]) & 0xC0) == 0x80) --keep;
  return word.substr(0, keep) + "-" + HashText(word);
}

bool IsDotOrSpace(char c) { return c == '.' || c == ' '; }

// The name from its group word and, when it has one, the rest after the first "_", each with the
// layer's words it came from.
PartFileName Finish(std::string group, std::string_view group_source,
                    std::optional<std::string> rest, std::string_view rest_source,
                    PartNameChange change) {
  if (group.starts_with('.')) {
    Note(change, PartNameChange::kLeadingDot);
    group.erase(0, std::min(group.find_first_not_of(". "), group.size()));
  }
  std::string& last = rest ? *rest : group;
  while (!last.empty() && IsDotOrSpace(last.back())) {
    Note(change, PartNameChange::kTrailingDotOrSpace);
    last.pop_back();
  }
  // A word the rules emptied; one the painter left empty stays so.
  const auto refill = [&change](std::string& word, std::string_view source) {
    if (!word.empty() || source.empty()) return;
    Note(change, PartNameChange::kNothingLeft);
    word = std::string(kFallbackWord) + "-" + HashText(source);
  };
  refill(group, group_source);
  if (rest) refill(*rest, rest_source);

  PartFileName file;
  file.group = Shortened(group, rest ? kMaxGroupBytes : kMaxNameBytes);
  file.name = file.group;
  if (rest) file.name += "_" + Shortened(*rest, kMaxNameBytes - 1 - file.group.size());
  if (file.group != group || (rest && file.name.size() != group.size() + 1 + rest->size())) {
    Note(change, PartNameChange::kTooLong);
  }
  file.change = change;
  return file;
}

}  // namespace

PartFileName ChoiceFileName(std::string_view group_words, std::string_view state_words) {
  PartNameChange change = PartNameChange::kNone;
  std::string group = FileSafe(group_words);
  std::string state = FileSafe(state_words);
  for (std::string* word : {&group, &state}) {
    if (word->find('_') == std::string::npos) continue;
    Note(change, PartNameChange::kUnderscoreInChoice);
    std::replace(word->begin(), word->end(), '_', '-');
  }
  return Finish(std::move(group), group_words, std::move(state), state_words, change);
}

PartFileName NamedPartFileName(std::string_view words) {
  // FileSafe neither makes nor drops a "_": the words cut where their file name is cut.
  const size_t cut = words.find('_');
  if (cut == std::string_view::npos) {
    return Finish(FileSafe(words), words, std::nullopt, {}, PartNameChange::kNone);
  }
  return Finish(FileSafe(words.substr(0, cut)), words.substr(0, cut),
                FileSafe(words.substr(cut + 1)), words.substr(cut + 1), PartNameChange::kNone);
}
