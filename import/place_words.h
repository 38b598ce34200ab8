#pragma once

#include <string_view>

#include "catalog/catalog_slots.h"
#include "import/name_script.h"
#include "import/part_file_name.h"

// The words an eye frame or a mouth shape goes by in a painter's script: its file name in the
// folder's own words, and the word that names it to the painter.

// The part's file name in the folder's words of the script: "eye_open" in Latin, "目_開目" in
// Japanese and katakana (the folder has no katakana words).
PartFileName PlaceFileName(Slot slot, NameScript script);

// The word a layer of that script names the place with: "e", "え", "エ"; the folder's Japanese
// word where painters have no katakana one.
std::string_view PlaceWord(Slot slot, NameScript script);
