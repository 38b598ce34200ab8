#include "diagnosis/unused_reason.h"

#include <vector>

#include "base/platform_path.h"
#include "base/utf8.h"
#include "catalog/catalog_slots.h"
#include "catalog/composed_names.h"
#include "catalog/group_list.h"
#include "catalog/part_role.h"
#include "messages/translate.h"

namespace {

// The words of one meaning, and how a reason names a word of them: "eye state word".
struct NamedWords {
  std::string what;
  const SlotWords* words;
};

// The word sets that the piece of a name of this kind is compared with, in the slot table's order.
std::vector<NamedWords> WordSetsOf(SlotPiece piece, Language language) {
  std::vector<NamedWords> sets;
  for (const SlotRow& row : SlotRows()) {
    if (row.piece != piece || row.preview || row.words.empty()) continue;
    switch (piece) {
      case SlotPiece::kLayerWord:
        sets.push_back({MessageText(MessageId::kLayerWord, language,
                                    {{"role", std::string(Translate(language, row.role))}}),
                        &row.words});
        break;
      case SlotPiece::kEyeState:
        sets.push_back({MessageText(MessageId::kEyeStateWord, language), &row.words});
        break;
      case SlotPiece::kMouthState:
        sets.push_back({MessageText(MessageId::kMouthShapeWord, language), &row.words});
        break;
    }
  }
  return sets;
}

std::vector<NamedWords> GroupWordSets(Language language) {
  return {
      {MessageText(MessageId::kEyeGroupWord, language), &GroupWordsOf(SlotPiece::kEyeState)},
      {MessageText(MessageId::kMouthGroupWord, language), &GroupWordsOf(SlotPiece::kMouthState)}};
}

// The words of a place as a user should read them: the words of one meaning joined by ", ",
// the meanings by "; ". The words are the names' own, in every language.
std::string WordList(const std::vector<NamedWords>& sets) {
  std::string text;
  for (const NamedWords& set : sets) {
    if (!text.empty()) text += "; ";
    for (size_t i = 0; i < set.words->size(); ++i) {
      text += (i > 0 ? ", " : "") + std::string((*set.words)[i]);
    }
  }
  return text;
}

// The text with full-width ASCII forms (U+FF01..U+FF5E) and the ideographic space made ASCII.
std::string NarrowWidth(std::string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    char32_t cp = 0;
    if (!DecodeUtf8(text, i, cp)) {
      narrow += text[start];
    } else if (cp >= 0xFF01 && cp <= 0xFF5E) {
      narrow += static_cast<char>(cp - 0xFEE0);
    } else if (cp == 0x3000) {
      narrow += ' ';
    } else {
      AppendUtf8(narrow, cp);
    }
  }
  return narrow;
}

// Why piece misses a keyword of the sets that it nearly is: it has full-width characters where
// the keyword has ASCII ones ("開目（暗）" for "開目(暗)"), or it differs only in letter case.
std::optional<std::string> NearWordReason(std::string_view piece,
                                          const std::vector<NamedWords>& sets, Language language) {
  const std::string narrow = NarrowWidth(piece);
  const std::string folded = FoldCase(piece);
  for (const NamedWords& set : sets) {
    for (const std::string_view word : *set.words) {
      if (narrow != piece && word == narrow) {
        return MessageText(
            MessageId::kFullWidthWord, language,
            {{"piece", std::string(piece)}, {"what", set.what}, {"word", std::string(word)}});
      }
    }
  }
  for (const NamedWords& set : sets) {
    for (const std::string_view word : *set.words) {
      if (word != piece && FoldCase(word) == folded) {
        return MessageText(
            MessageId::kCaseOfWord, language,
            {{"piece", std::string(piece)}, {"what", set.what}, {"word", std::string(word)}});
      }
    }
  }
  return std::nullopt;
}

std::string NotAWordReason(std::string_view piece, MessageId place,
                           const std::vector<NamedWords>& sets, Language language) {
  if (auto reason = NearWordReason(piece, sets, language)) return *reason;
  return MessageText(MessageId::kNotAWord, language,
                     {{"piece", std::string(piece)},
                      {"place", MessageText(place, language)},
                      {"words", WordList(sets)}});
}

// Characters typed where "_" joins two pieces: the hyphen and the space, and their full-width
// forms along with the full-width low line.
constexpr std::string_view kSeparatorSlips[] = {"-", " ", "\uFF3F", "\uFF0D", "\u3000"};

// "pieces are joined with "_", not "-": name it mouth_e.png" when a slip stands where "_" would
// make an eye frame or a mouth shape of the name ("mouth-e.png"). A three-piece result would be a
// preview, whose last piece is free text: "eye_open-2.png" is no slip.
std::optional<std::string> SeparatorSlipReason(std::string_view name, Language language) {
  const std::string_view file_name = LastPathComponent(name);
  const std::string_view stem = PartNameStem(file_name);
  for (const std::string_view slip : kSeparatorSlips) {
    // A UTF-8 character never holds another one's bytes, so a byte-wise find is exact.
    const size_t at = stem.find(slip);
    if (at == std::string_view::npos) continue;
    const std::string mended =
        std::string(stem.substr(0, at)) + "_" + std::string(file_name.substr(at + slip.size()));
    const PartRole role = RoleOfPartName(mended);
    if (role.slot &&
        (role.kind == PartRoleKind::kEyeState || role.kind == PartRoleKind::kMouthState)) {
      return MessageText(MessageId::kSeparatorSlip, language,
                         {{"slip", std::string(slip)}, {"name", mended}});
    }
  }
  return std::nullopt;
}

}  // namespace

std::string UnusedReason(std::string_view name, Language language) {
  if (auto place = EmptyPiecePlace(name)) {
    return MessageText(MessageId::kEmptyPiece, language,
                       {{"place", MessageText(*place, language)}});
  }
  if (auto reason = SeparatorSlipReason(name, language)) return *reason;
  const PartRole role = RoleOfPartName(name);
  const PartPieces& p = role.pieces;
  // A name that selects a slot is used, or named by another warning; should neither hold, its
  // first word is read as a one-piece name's, as below.
  if (role.kind == PartRoleKind::kEyeState && !role.slot) {
    return NotAWordReason(p.second, MessageId::kAnEyeStateWord,
                          WordSetsOf(SlotPiece::kEyeState, language), language);
  }
  if (role.kind == PartRoleKind::kMouthState && !role.slot) {
    return NotAWordReason(p.second, MessageId::kAMouthShapeWord,
                          WordSetsOf(SlotPiece::kMouthState, language), language);
  }
  if (role.kind == PartRoleKind::kOtherState) {
    const std::vector<NamedWords> groups = GroupWordSets(language);
    if (auto reason = NearWordReason(p.first, groups, language)) return *reason;
    return MessageText(MessageId::kNotAGroupWord, language,
                       {{"piece", std::string(p.first)},
                        {"words", WordList(groups)},
                        {"variation", VariationName(p.first, p.second)}});
  }
  return NotAWordReason(p.first, MessageId::kALayerWord,
                        WordSetsOf(SlotPiece::kLayerWord, language), language);
}

std::optional<MessageId> EmptyPiecePlace(std::string_view name) {
  const std::string_view stem = PartNameStem(name);
  if (stem.starts_with('_')) return MessageId::kBeforeFirstSeparator;
  if (stem.find("__") != std::string_view::npos) return MessageId::kBetweenSeparators;
  if (stem.ends_with('_')) return MessageId::kAfterLastSeparator;
  return std::nullopt;
}
