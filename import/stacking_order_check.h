#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "import/import_plan.h"
#include "layered/layered_file.h"

// Where the document, which stacks its groups in an order of its own, shows the default state of
// the character otherwise than the painting does.
struct StackingDifference {
  std::string over;   // the layer or group painted under `under` that the document draws over it
  std::string under;  // the one it is painted over
  int64_t pixels = 0;  // pixels off by more than 2 in some channel, both over white
  LayerRect where;     // the smallest rectangle that holds them
};

// Composes the default state the document's way (its parts stacked in its order) and the
// painting's way (the same layers as the painting stacks them) where two parts the two orders
// stack differently overlap; nothing when no such parts overlap, or when the two agree on all but
// 0.1% of the pixels of the rectangle the parts' layers cover.
std::optional<StackingDifference> CompareStackingOrder(const LayeredFile& file,
                                                       const ImportPlan& plan);
