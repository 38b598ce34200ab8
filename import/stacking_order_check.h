#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/import_plan.h"
#include "layered/layered_file.h"

// Where the document, which stacks its groups in an order of its own, shows a state of the
// character otherwise than the painting does.
struct StackingDifference {
  std::string over;   // the layer or group painted under `under` that the document draws over it
  std::string under;  // the one it is painted over
  int64_t pixels = 0;  // pixels off by more than 2 in some channel, both over white
  LayerRect where;     // the smallest rectangle that holds them
};

// Composes the default state, then each state one change away from it, the document's way (its
// parts stacked in its order) and the painting's way (the same layers as the painting stacks
// them) over the overlap of each two parts the two orders stack differently. Such a pair differs
// when the two disagree there on more than 0.1% of the pixels of the rectangle the state's parts'
// layers cover. One difference for each pair of layers or groups, from the first state that
// shows it: the default one, then the changes; a changed state adds only pairs with its changed
// part. Nothing is composed for a state in which no such parts overlap.
std::vector<StackingDifference> CompareStackingOrder(const LayeredFile& file,
                                                     const ImportPlan& plan);
