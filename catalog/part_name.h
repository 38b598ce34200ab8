#pragma once

#include <string_view>

// The pieces of a part-image name: "group_state_suffix.png" -> group, state, suffix.
// The views point into the name that was split; a piece the name does not have is empty.
struct PartPieces {
  std::string_view first;   // the group word (or the single word of a one-piece name)
  std::string_view second;  // the state word
  std::string_view third;   // the suffix of a preview picture; may itself hold "_"
  int count = 1;            // 1, 2 or 3
};

// The name without its directory and its last extension: "chara/eye_open.png" -> "eye_open".
std::string_view PartNameStem(std::string_view name);

// Cuts a file name or a relative image path ("Title/name.png") into up to three pieces at the
// first two "_" after the directory and the last extension are dropped.
PartPieces SplitPartName(std::string_view name);
