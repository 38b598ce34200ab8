#pragma once

#include <optional>
#include <string>

#include "catalog/catalog_slots.h"

// What the program's one classifier of file names makes of a part picture named name + ".png",
// in the terms the import plans with. Every use of the catalogue's classifier in the import goes
// through here.
enum class PartNameRole {
  kBase,        // one piece, a base word
  kFore,        // one piece, a fore word
  kOtherLayer,  // one piece, any other word: nothing uses it
  kEyeFrame,    // eye word and a frame word
  kEyeOther,    // eye word and another state word
  kMouthShape,  // mouth word and a shape word
  kMouthOther,  // mouth word and another state word
  kOtherState,  // two pieces of another group: a variation's layer
  kPreview,     // three pieces: a preview picture
};

PartNameRole RoleOfPartFileName(const std::string& name);

// The fixed place the name selects: an eye frame, a mouth shape, a blink's preview, ...
std::optional<Slot> SlotOfPartFileName(const std::string& name);
