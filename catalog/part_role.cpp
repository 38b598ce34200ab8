#include "catalog/part_role.h"

#include <optional>
#include <span>

#include "base/platform_path.h"
#include "base/utf8.h"
#include "catalog/composed_names.h"
#include "catalog/group_list.h"
#include "catalog/part_words.h"

namespace {

using namespace part_words;

struct FrameWords {
  WordSet words;
  EyeFrame frame;
};
constexpr FrameWords kFrames[] = {{kOpen, EyeFrame::kOpen},
                                  {kThin, EyeFrame::kThin},
                                  {kClose, EyeFrame::kClose},
                                  {kDarkOpen, EyeFrame::kDarkOpen},
                                  {kDarkThin, EyeFrame::kDarkThin}};

struct ShapeWords {
  WordSet words;
  MouthShape shape;
};
constexpr ShapeWords kShapes[] = {{kMouthA, MouthShape::kA},   {kMouthAA, MouthShape::kAA},
                                  {kMouthI, MouthShape::kI},   {kMouthU, MouthShape::kU},
                                  {kMouthE, MouthShape::kE},   {kMouthO, MouthShape::kO},
                                  {kMouthXO, MouthShape::kXO}, {kMouthNN, MouthShape::kNN}};

struct NamedWordSet {
  std::string_view what;
  WordSet words;
};
constexpr NamedWordSet kLayerWords[] = {{"base word", kBase}, {"fore word", kFore}};
constexpr NamedWordSet kGroupWords[] = {{"eye word", kEye}, {"mouth word", kMouth}};
constexpr NamedWordSet kEyeStateWords[] = {{"eye state word", kOpen},
                                           {"eye state word", kThin},
                                           {"eye state word", kClose},
                                           {"eye state word", kDarkOpen},
                                           {"eye state word", kDarkThin}};
constexpr NamedWordSet kMouthShapeWords[] = {
    {"mouth shape word", kMouthA},  {"mouth shape word", kMouthAA}, {"mouth shape word", kMouthI},
    {"mouth shape word", kMouthU},  {"mouth shape word", kMouthE},  {"mouth shape word", kMouthO},
    {"mouth shape word", kMouthXO}, {"mouth shape word", kMouthNN}};

std::string Quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

// The words of a place as a user should read them: the words of one meaning joined by ", ",
// the meanings by "; ".
std::string WordList(std::span<const NamedWordSet> sets) {
  std::string text;
  for (const NamedWordSet& set : sets) {
    if (!text.empty()) text += "; ";
    for (size_t i = 0; i < set.words.size(); ++i) {
      text += (i > 0 ? ", " : "") + std::string(set.words[i]);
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
                                          std::span<const NamedWordSet> sets) {
  const std::string narrow = NarrowWidth(piece);
  const std::string folded = FoldCase(piece);
  for (const NamedWordSet& set : sets) {
    for (const std::string_view word : set.words) {
      if (narrow != piece && word == narrow) {
        return Quoted(piece) + " has full-width characters where the " + std::string(set.what) +
               " " + Quoted(word) + " has ASCII ones";
      }
    }
  }
  for (const NamedWordSet& set : sets) {
    for (const std::string_view word : set.words) {
      if (word != piece && FoldCase(word) == folded) {
        return Quoted(piece) + " differs only in letter case from the " + std::string(set.what) +
               " " + Quoted(word);
      }
    }
  }
  return std::nullopt;
}

std::string NotAWordReason(std::string_view piece, std::string_view place,
                           std::span<const NamedWordSet> sets) {
  if (auto reason = NearWordReason(piece, sets)) return *reason;
  return Quoted(piece) + " is not " + std::string(place) + " (" + WordList(sets) + ")";
}

// Characters typed where "_" joins two pieces: the hyphen and the space, and their full-width
// forms along with the full-width low line.
constexpr std::string_view kSeparatorSlips[] = {"-", " ", "\uFF3F", "\uFF0D", "\u3000"};

// "pieces are joined with "_", not "-": name it mouth_e.png" when a slip stands where "_" would
// make an eye frame or a mouth shape of the name ("mouth-e.png"). A three-piece result would be a
// preview, whose last piece is free text: "eye_open-2.png" is no slip.
std::optional<std::string> SeparatorSlipReason(std::string_view name) {
  const std::string_view file_name = LastPathComponent(name);
  const std::string_view stem = PartNameStem(file_name);
  for (const std::string_view slip : kSeparatorSlips) {
    // A UTF-8 character never holds another one's bytes, so a byte-wise find is exact.
    const size_t at = stem.find(slip);
    if (at == std::string_view::npos) continue;
    const std::string mended =
        std::string(stem.substr(0, at)) + "_" + std::string(file_name.substr(at + slip.size()));
    const PartRoleKind kind = RoleOfPartName(mended).kind;
    if (kind == PartRoleKind::kEyeFrame || kind == PartRoleKind::kMouthShape) {
      return "pieces are joined with \"_\", not " + Quoted(slip) + ": name it " + mended;
    }
  }
  return std::nullopt;
}

}  // namespace

PartRole RoleOfPartName(std::string_view name) {
  PartRole role;
  role.pieces = SplitPartName(name);
  const PartPieces& p = role.pieces;
  if (p.count == 3) {
    role.kind = PartRoleKind::kPreview;
    if (IsWordOf(kEye, p.first) && IsWordOf(kOpen, p.second)) {
      role.also = PreviewAlso::kBlink;
    } else if (IsWordOf(kEye, p.first) && IsWordOf(kDarkOpen, p.second)) {
      role.also = PreviewAlso::kDarkBlink;
    } else if (IsWordOf(kMouth, p.first) && IsWordOf(kMouthPreview, p.second)) {
      role.also = PreviewAlso::kLipFlap;
    }
    return role;
  }
  if (p.count == 2) {
    if (IsWordOf(kEye, p.first)) {
      role.kind = PartRoleKind::kEyeOther;
      for (const FrameWords& frame : kFrames) {
        if (IsWordOf(frame.words, p.second)) {
          role.kind = PartRoleKind::kEyeFrame;
          role.frame = frame.frame;
          break;
        }
      }
    } else if (IsWordOf(kMouth, p.first)) {
      role.kind = PartRoleKind::kMouthOther;
      for (const ShapeWords& shape : kShapes) {
        if (IsWordOf(shape.words, p.second)) {
          role.kind = PartRoleKind::kMouthShape;
          role.shape = shape.shape;
          break;
        }
      }
    } else {
      role.kind = PartRoleKind::kOtherState;
    }
    return role;
  }
  if (IsWordOf(kBase, p.first)) {
    role.kind = PartRoleKind::kBase;
  } else if (IsWordOf(kFore, p.first)) {
    role.kind = PartRoleKind::kFore;
  } else {
    role.kind = PartRoleKind::kOtherLayer;
  }
  return role;
}

std::string UnusedReason(std::string_view name) {
  if (auto place = EmptyPiecePlace(name)) return "it has an empty piece " + std::string(*place);
  if (auto reason = SeparatorSlipReason(name)) return *reason;
  const PartRole role = RoleOfPartName(name);
  const PartPieces& p = role.pieces;
  switch (role.kind) {
    case PartRoleKind::kEyeOther:
      return NotAWordReason(p.second, "an eye state word", kEyeStateWords);
    case PartRoleKind::kMouthOther:
      return NotAWordReason(p.second, "a mouth shape word", kMouthShapeWords);
    case PartRoleKind::kOtherState:
      if (auto reason = NearWordReason(p.first, kGroupWords)) return *reason;
      return Quoted(p.first) + " is not an eye or mouth word (" + WordList(kGroupWords) +
             "), and no preview picture " + VariationName(p.first, p.second) +
             "_*.png makes it a variation layer";
    default:
      return NotAWordReason(p.first, "a base or fore word", kLayerWords);
  }
}

std::optional<std::string_view> EmptyPiecePlace(std::string_view name) {
  const std::string_view stem = PartNameStem(name);
  if (stem.starts_with('_')) return "before the first \"_\"";
  if (stem.find("__") != std::string_view::npos) return "between two \"_\"";
  if (stem.ends_with('_')) return "after the last \"_\"";
  return std::nullopt;
}
