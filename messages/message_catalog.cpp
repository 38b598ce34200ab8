#include "messages/message_catalog.h"

#include <algorithm>

#include "messages/message_table.h"

namespace {

// A catalogue's entries sorted by msgid, made once per language on first use.
std::vector<MessageEntry> SortedEntries(Language language) {
  const std::span<const MessageEntry> table = MessageTable(language);
  std::vector<MessageEntry> sorted(table.begin(), table.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const MessageEntry& a, const MessageEntry& b) { return a.msgid < b.msgid; });
  return sorted;
}

const std::vector<MessageEntry>& EntriesOf(Language language) {
  static const std::vector<MessageEntry> japanese = SortedEntries(Language::kJapanese);
  static const std::vector<MessageEntry> english = SortedEntries(Language::kEnglish);
  return language == Language::kJapanese ? japanese : english;
}

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The length of the placeholder name that starts text at "{", or 0 when none does.
size_t PlaceholderLength(std::string_view text) {
  size_t end = 1;
  while (end < text.size() && IsNameCharacter(text[end])) ++end;
  return end > 1 && end < text.size() && text[end] == '}' ? end - 1 : 0;
}

}  // namespace

std::string_view Translate(Language language, std::string_view msgid) {
  const std::vector<MessageEntry>& entries = EntriesOf(language);
  const auto it = std::lower_bound(
      entries.begin(), entries.end(), msgid,
      [](const MessageEntry& entry, std::string_view key) { return entry.msgid < key; });
  if (it == entries.end() || it->msgid != msgid || it->msgstr.empty()) return msgid;
  return it->msgstr;
}

std::string FormatMessage(std::string_view text, std::initializer_list<MessageArg> args) {
  std::string result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('{', i);
    if (open == std::string_view::npos) break;
    result.append(text.substr(i, open - i));
    const size_t length = PlaceholderLength(text.substr(open));
    const std::string_view name = text.substr(open + 1, length);
    const auto arg = std::find_if(args.begin(), args.end(), [&](const MessageArg& a) {
      return length > 0 && a.name == name;
    });
    if (arg == args.end()) {
      result += '{';
      i = open + 1;
    } else {
      result.append(arg->value);
      i = open + length + 2;
    }
  }
  result.append(text.substr(std::min(i, text.size())));
  return result;
}

std::string Message(Language language, std::string_view msgid,
                    std::initializer_list<MessageArg> args) {
  return FormatMessage(Translate(language, msgid), args);
}

std::vector<std::string> PlaceholderNames(std::string_view text) {
  std::vector<std::string> names;
  for (size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    if (const size_t length = PlaceholderLength(text.substr(open))) {
      names.emplace_back(text.substr(open + 1, length));
    }
  }
  return names;
}
