#pragma once

#include <optional>
#include <string_view>

#include "catalog/catalog_slots.h"
#include "catalog/part_name.h"

// What a file name alone makes of a picture. Whether the document then uses it also depends on
// the other files of the folder (a blink set needs all three frames, a later file can take the
// slot, a variation layer needs its preview picture); the scan and the diagnosis decide that.
enum class PartRoleKind {
  kLayer,       // one piece: the base or the fore layer where its word selects one
  kEyeState,    // eye word and a state word: a frame of a blink set, or the eye group word only
  kMouthState,  // mouth word and a state word: a mouth shape, or the mouth group word only
  kOtherState,  // two pieces of another group: a variation's layer where a preview names it
  kPreview,     // three pieces: the preview picture of a variation (and maybe of a fixed set)
};

struct PartRole {
  PartRoleKind kind = PartRoleKind::kLayer;
  PartPieces pieces;         // views into the name that was classified
  std::optional<Slot> slot;  // the fixed slot the name selects, if any
};

// The role of one file name (or relative image path). Keywords compare exactly.
PartRole RoleOfPartName(std::string_view name);
