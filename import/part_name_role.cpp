/*
 * Maps the catalogue's reading of a part picture's name onto the import's PartNameRole by
 * appending ".png" and looking at the kind and slot the catalogue returns.
 */
#include "import/part_name_role.h"

#include "catalog/part_role.h"

PartNameRole RoleOfPartFileName(const std::string& name) {
  const std::string file_name = name + ".png";
  const PartRole role = RoleOfPartName(file_name);
  switch (role.kind) {
    case PartRoleKind::kLayer:
      if (role.slot == Slot::kBase) return PartNameRole::kBase;
      if (role.slot == Slot::kFore) return PartNameRole::kFore;
      return PartNameRole::kOtherLayer;
    case PartRoleKind::kEyeState:
      // An eye state whose name selects a fixed slot is a frame; one with no slot is another
      // state.
      return role.slot ? PartNameRole::kEyeFrame : PartNameRole::kEyeOther;
    case PartRoleKind::kMouthState:
      return role.slot ? PartNameRole::kMouthShape : PartNameRole::kMouthOther;
    case PartRoleKind::kOtherState:
      return PartNameRole::kOtherState;
    case PartRoleKind::kPreview:
      return PartNameRole::kPreview;
  }
  // Reached only for a kind that none of the cases lists.
  return PartNameRole::kOtherLayer;
}

std::optional<Slot> SlotOfPartFileName(const std::string& name) {
  return RoleOfPartName(name + ".png").slot;
}
