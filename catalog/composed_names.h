#pragma once

#include <string>
#include <string_view>

#include "catalog/part_name.h"

// Every name that is made by joining pieces: the paths the document gives its pictures and the
// names by which its entries refer to each other. One side writes a name, another refers to it,
// so both make it here.

// A picture's path relative to the folder that holds the document: "chara/eye_open.png".
std::string RelativeImagePath(std::string_view title, std::string_view file_name);

// The file name of a relative image path: "chara/eye_open.png" -> "eye_open.png".
std::string_view FileNameOfImagePath(std::string_view title, std::string_view relative_path);

// A variation's entry name, "brow_angry", and the layer picture it names, "brow_angry.png":
// composed from the group and state words of its preview picture, whether or not that file is
// there. The Assign forms fill a buffer the caller reuses, for the loops over every variation.
std::string VariationName(std::string_view group, std::string_view state);
std::string VariationLayerFile(std::string_view group, std::string_view state);
void AssignVariationName(std::string& out, std::string_view group, std::string_view state);
// The same name read off the picture it comes from: a name cut into pieces holds its group and
// state words joined by the "_" a variation name joins them with ("brow_angry" in
// "chara/brow_angry_1.png"). A view into that name, for the loops over every variation.
std::string_view VariationNameIn(const PartPieces& pieces);
void AssignVariationLayerFile(std::string& out, std::string_view group, std::string_view state);
void AssignVariationLayerPath(std::string& out, std::string_view title, std::string_view group,
                              std::string_view state);

// How the warnings name a variation: "brow/angry".
std::string VariationLabel(std::string_view group, std::string_view state);

// The automatic entry of a blink frame: "auto_eye_open".
std::string AutoFrameName(std::string_view group, std::string_view state);

// The blink animation of an eye group, "eye_自動", or of its dark set, "eye_自動(暗)".
std::string BlinkAnimationName(std::string_view group, bool dark);

// The lip-flap set of the mouth group: "mouth_自動".
std::string LipFlapSetName(std::string_view group);

// The set of a group: "brow_set".
std::string GroupSetName(std::string_view group);
