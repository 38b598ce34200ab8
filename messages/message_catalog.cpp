/*
 * Looks up translations and fills placeholders. Each language's table is copied and sorted by
 * msgid once, on first use, and Translate binary-searches it, falling back to the msgid itself.
 * Message and RenderMadeText translate first and fill values after.
 */
#include "messages/message_catalog.h"

#include <algorithm>
#include <span>
#include <utility>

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
  // Function-local statics: both tables are sorted on the first call for either language, and
  // their initialization is thread-safe.
  static const std::vector<MessageEntry> japanese = SortedEntries(Language::kJapanese);
  static const std::vector<MessageEntry> english = SortedEntries(Language::kEnglish);
  return language == Language::kJapanese ? japanese : english;
}

}  // namespace

std::string_view Translate(Language language, std::string_view msgid) {
  const std::vector<MessageEntry>& entries = EntriesOf(language);
  const auto it = std::lower_bound(
      entries.begin(), entries.end(), msgid,
      [](const MessageEntry& entry, std::string_view key) { return entry.msgid < key; });
  // A missing entry and an empty msgstr both give back the msgid, so the result may view the
  // caller's text and lives only as long as it.
  if (it == entries.end() || it->msgid != msgid || it->msgstr.empty()) return msgid;
  return it->msgstr;
}

std::string FormatMessage(std::string_view text, std::initializer_list<MessageArg> args) {
  return FillPlaceholders(text, std::span<const MessageArg>(args.begin(), args.size()));
}

std::string Message(Language language, std::string_view msgid,
                    std::initializer_list<MessageArg> args) {
  return FormatMessage(Translate(language, msgid), args);
}

std::string RenderMadeText(Language language, const MadeText& made) {
  return made.Text([language](std::string_view msgid) { return Translate(language, msgid); });
}

std::vector<std::string> PlaceholderNames(std::string_view text) {
  std::vector<std::string> names;
  // Searching again from open + 1 lets "{{file}" find "{file}"; a zero PlaceholderLength skips a
  // brace that starts no name.
  for (size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    if (const size_t length = PlaceholderLength(text.substr(open))) {
      names.emplace_back(text.substr(open + 1, length));
    }
  }
  return names;
}
