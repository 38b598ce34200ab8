#include "catalog/part_role.h"

#include <optional>
#include <span>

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
  std::string_view name;
};
constexpr ShapeWords kShapes[] = {
    {kMouthA, MouthShape::kA, "a"},   {kMouthAA, MouthShape::kAA, "aa"},
    {kMouthI, MouthShape::kI, "i"},   {kMouthU, MouthShape::kU, "u"},
    {kMouthE, MouthShape::kE, "e"},   {kMouthO, MouthShape::kO, "o"},
    {kMouthXO, MouthShape::kXO, "xo"}, {kMouthNN, MouthShape::kNN, "nn"}};

struct NamedWordSet {
  std::string_view what;
  WordSet words;
};
constexpr NamedWordSet kLayerWords[] = {{"base word", kBase}, {"fore word", kFore}};
constexpr NamedWordSet kGroupWords[] = {{"eye word", kEye}, {"mouth word", kMouth}};
constexpr NamedWordSet kEyeStateWords[] = {
    {"eye state word", kOpen},     {"eye state word", kThin}, {"eye state word", kClose},
    {"eye state word", kDarkOpen}, {"eye state word", kDarkThin}};
constexpr NamedWordSet kMouthShapeWords[] = {
    {"mouth shape word", kMouthA},  {"mouth shape word", kMouthAA}, {"mouth shape word", kMouthI},
    {"mouth shape word", kMouthU},  {"mouth shape word", kMouthE},  {"mouth shape word", kMouthO},
    {"mouth shape word", kMouthXO}, {"mouth shape word", kMouthNN}};

std::string Quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

// "X differs only in letter case from the eye word eye" when piece is a keyword of the sets in
// another letter case.
std::optional<std::string> CaseVariantReason(std::string_view piece,
                                             std::span<const NamedWordSet> sets) {
  const std::string folded = FoldCase(piece);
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

std::string UnusedReason(const PartRole& role) {
  const PartPieces& p = role.pieces;
  switch (role.kind) {
    case PartRoleKind::kEyeOther:
      if (auto reason = CaseVariantReason(p.second, kEyeStateWords)) return *reason;
      return Quoted(p.second) + " is not an eye state word";
    case PartRoleKind::kMouthOther:
      if (auto reason = CaseVariantReason(p.second, kMouthShapeWords)) return *reason;
      return Quoted(p.second) + " is not a mouth shape word";
    case PartRoleKind::kOtherState:
      if (auto reason = CaseVariantReason(p.first, kGroupWords)) return *reason;
      return Quoted(p.first) + " is not an eye or mouth word, and no preview picture " +
             std::string(p.first) + "_" + std::string(p.second) +
             "_*.png makes it a variation layer";
    default:
      if (auto reason = CaseVariantReason(p.first, kLayerWords)) return *reason;
      return Quoted(p.first) + " is not a base or fore word";
  }
}

std::string_view MouthShapeName(MouthShape shape) {
  for (const ShapeWords& words : kShapes) {
    if (words.shape == shape) return words.name;
  }
  return "";
}
