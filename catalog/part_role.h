#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalog/part_name.h"

// What a file name alone makes of a picture. Whether the document then uses it also depends on
// the other files of the folder (a blink set needs all three frames, a later file can take the
// slot, a variation layer needs its preview picture); the scan and the diagnosis decide that.
enum class PartRoleKind {
  kBase,         // one piece, a base word: the back layer, whose size is the character's
  kFore,         // one piece, a fore word: the layer drawn over everything
  kOtherLayer,   // one piece, any other word: nothing uses it
  kEyeFrame,     // eye word and a frame word: one frame of a blink set
  kEyeOther,     // eye word and any other state word: gives the eye group word only
  kMouthShape,   // mouth word and a shape word: one mouth shape
  kMouthOther,   // mouth word and any other state word: gives the mouth group word only
  kOtherState,   // two pieces of another group: a variation's layer where a preview names it
  kPreview,      // three pieces: the preview picture of a variation (and maybe of more)
};

enum class EyeFrame { kOpen, kThin, kClose, kDarkOpen, kDarkThin };
enum class MouthShape { kA, kAA, kI, kU, kE, kO, kXO, kNN };
// What a preview picture previews besides its own variation.
enum class PreviewAlso { kNothing, kBlink, kDarkBlink, kLipFlap };

struct PartRole {
  PartRoleKind kind = PartRoleKind::kOtherLayer;
  PartPieces pieces;  // views into the name that was classified
  EyeFrame frame = EyeFrame::kOpen;        // kEyeFrame only
  MouthShape shape = MouthShape::kA;       // kMouthShape only
  PreviewAlso also = PreviewAlso::kNothing;  // kPreview only
};

// The role of one file name (or relative image path). Keywords compare exactly.
PartRole RoleOfPartName(std::string_view name);

// Why nothing uses a file of this name, from the name alone. A slip that keeps a keyword from
// being recognised comes first: an empty piece, "-" or a space where "_" joins the pieces,
// full-width characters or another letter case than a keyword has. Otherwise the reason names the
// words that place takes. For a two-piece name of another group the reason assumes that no
// preview picture names the file.
std::string UnusedReason(std::string_view name);

// Where a name has an empty piece, as a user looks for it: "before the first \"_\"", "between
// two \"_\"" or "after the last \"_\"". Nothing when every piece has a word.
std::optional<std::string_view> EmptyPiecePlace(std::string_view name);

