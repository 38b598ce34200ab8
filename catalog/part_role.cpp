#include "catalog/part_role.h"

namespace {

// The slot whose words hold the state of a name of this piece: an eye frame or a mouth shape, or
// with preview, the fixed set a preview picture also previews.
std::optional<Slot> SlotOfState(SlotPiece piece, bool preview, std::string_view state) {
  for (const SlotRow& row : SlotRows()) {
    if (row.piece != piece || row.preview != preview) continue;
    if ((preview ? PreviewWordsOf(row) : row.words).Contains(state)) return row.slot;
  }
  return std::nullopt;
}

// The piece whose group words hold the group word, if it is the eye's or the mouth's.
std::optional<SlotPiece> PieceOfGroup(std::string_view group) {
  for (const SlotPiece piece : {SlotPiece::kEyeState, SlotPiece::kMouthState}) {
    if (GroupWordsOf(piece).Contains(group)) return piece;
  }
  return std::nullopt;
}

}  // namespace

PartRole RoleOfPartName(std::string_view name) {
  PartRole role;
  role.pieces = SplitPartName(name);
  const PartPieces& p = role.pieces;
  if (p.count == 1) {
    role.kind = PartRoleKind::kLayer;
    role.slot = SlotOfState(SlotPiece::kLayerWord, false, p.first);
    return role;
  }
  const std::optional<SlotPiece> piece = PieceOfGroup(p.first);
  if (p.count == 3) {
    role.kind = PartRoleKind::kPreview;
    if (piece) role.slot = SlotOfState(*piece, true, p.second);
    return role;
  }
  if (!piece) {
    role.kind = PartRoleKind::kOtherState;
    return role;
  }
  role.kind = *piece == SlotPiece::kEyeState ? PartRoleKind::kEyeState : PartRoleKind::kMouthState;
  role.slot = SlotOfState(*piece, false, p.second);
  return role;
}
