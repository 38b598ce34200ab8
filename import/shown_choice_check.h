#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/import_plan.h"
#include "layered/layered_file.h"

// Where the document, which shows each group's default choice (or none, when no choice is named
// with a default word), shows a group of choices otherwise than the painting does.
struct ShownChoiceDifference {
  std::string shown;       // the layer of the choice the painting shows, instead of the default
  std::string by_default;  // the layer of the default choice; empty when the group has none
  int64_t pixels = 0;      // pixels off by more than 2 in some channel, both over white
  LayerRect where;         // the smallest rectangle that holds them
};

// For each group of marked choices whose painting shows one other than the default (or besides
// it): its layers as the painting shows them, composed the painting's way, and its default
// choice, as the document draws it, compared over the rectangle the layers of the one and not
// the other cover. A group differs when the two disagree there on more than 0.1% of the pixels.
// Groups in the order of their first choice in plan.parts.
std::vector<ShownChoiceDifference> CompareShownChoices(const LayeredFile& file,
                                                       const ImportPlan& plan);
