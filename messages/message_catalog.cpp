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
  static const std::vector<MessageEntry> japanese = SortedEntries(Language::kJapanese);
  static const std::vector<MessageEntry> english = SortedEntries(Language::kEnglish);
  return language == Language::kJapanese ? japanese : english;
}

// One piece of a template: fixed text, or the name of a placeholder.
struct TemplatePiece {
  std::string_view text;
  bool placeholder;
};

std::vector<TemplatePiece> PiecesOf(std::string_view text) {
  std::vector<TemplatePiece> pieces;
  size_t start = 0;
  for (size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    const size_t length = PlaceholderLength(text.substr(open));
    if (length == 0) continue;
    if (open > start) pieces.push_back({text.substr(start, open - start), false});
    pieces.push_back({text.substr(open + 1, length), true});
    start = open + length + 2;
  }
  if (start < text.size()) pieces.push_back({text.substr(start), false});
  return pieces;
}

// Whether text is pieces[k..] with every placeholder standing for some non-empty text; the
// values go into values (name, value) in order. Tries every split, so a value may hold the fixed
// text that follows it.
bool MatchPieces(std::span<const TemplatePiece> pieces, std::string_view text,
                 std::vector<std::pair<std::string_view, std::string_view>>& values) {
  if (pieces.empty()) return text.empty();
  const TemplatePiece& piece = pieces.front();
  if (!piece.placeholder) {
    return text.starts_with(piece.text) &&
           MatchPieces(pieces.subspan(1), text.substr(piece.text.size()), values);
  }
  for (size_t length = 1; length <= text.size(); ++length) {
    values.emplace_back(piece.text, text.substr(0, length));
    if (MatchPieces(pieces.subspan(1), text.substr(length), values)) return true;
    values.pop_back();
  }
  return false;
}

}  // namespace

std::string TranslateMadeText(Language language, std::string_view text) {
  const std::string_view exact = Translate(language, text);
  if (exact != text || language == Language::kEnglish) return std::string(exact);
  const MessageEntry* best = nullptr;
  size_t best_fixed = 0;
  std::vector<std::pair<std::string_view, std::string_view>> values;
  std::vector<std::pair<std::string_view, std::string_view>> best_values;
  for (const MessageEntry& entry : EntriesOf(language)) {
    if (entry.msgstr.empty() || entry.msgid.find('{') == std::string_view::npos) continue;
    const std::vector<TemplatePiece> pieces = PiecesOf(entry.msgid);
    size_t fixed = 0;
    bool has_word = false;
    for (const TemplatePiece& piece : pieces) {
      if (piece.placeholder) continue;
      fixed += piece.text.size();
      has_word |= std::any_of(piece.text.begin(), piece.text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      });
    }
    // A template of placeholders and punctuation alone ("{name}: {symbols}") would take any
    // text for one made from it, a system's own error text too.
    if (!has_word || (best != nullptr && fixed <= best_fixed)) continue;
    values.clear();
    if (!MatchPieces(pieces, text, values)) continue;
    best = &entry;
    best_fixed = fixed;
    best_values = values;
  }
  if (best == nullptr) return std::string(text);
  std::string result;
  for (const TemplatePiece& piece : PiecesOf(best->msgstr)) {
    if (!piece.placeholder) {
      result += piece.text;
      continue;
    }
    const auto value = std::find_if(best_values.begin(), best_values.end(),
                                    [&](const auto& each) { return each.first == piece.text; });
    result += value != best_values.end() ? value->second : "{" + std::string(piece.text) + "}";
  }
  return result;
}

std::string_view Translate(Language language, std::string_view msgid) {
  const std::vector<MessageEntry>& entries = EntriesOf(language);
  const auto it = std::lower_bound(
      entries.begin(), entries.end(), msgid,
      [](const MessageEntry& entry, std::string_view key) { return entry.msgid < key; });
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
  // A text made in English before its maker kept an id: the catalogue's templates still know it.
  if (made.shown()) return TranslateMadeText(language, made.English());
  return made.Text([language](std::string_view msgid) { return Translate(language, msgid); });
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
