#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layered/layered_file.h"

// Where the picture a painting stores of itself differs from its layers as the import draws
// them, every layer as the painting shows it.
struct CompositeDifference {
  int64_t pixels = 0;  // pixels off by more than 2 in some channel, both over white
  LayerRect where;     // the smallest rectangle that holds them
  // The shown layers with a feature the import does not draw as the painting program does, top
  // of the stack first: those that reach into where, or all of them when none does; and the
  // shown layers whose mask hides some of what they draw within where.
  std::vector<std::string> layers;
};

// Compares the layers of the visible tree, drawn within the rectangle they cover, with the
// stored composite; outside that rectangle the composite is to be blank. Nothing when the file
// stores no composite of its own, or when the two agree on all but 0.1% of the pixels compared
// (the rectangle, and any pixel outside it that differs).
std::optional<CompositeDifference> CompareWithStoredComposite(const LayeredFile& file);
