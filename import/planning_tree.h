#pragma once

#include <vector>

#include "import/layer_name.h"
#include "import/part_name_role.h"
#include "layered/layered_file.h"

// The painting's layers as the import plans with them: each layer's name read once, beside the
// layer, with what the name and the layer's place make of it.
struct PlanningLayer {
  const Layer* layer = nullptr;
  LayerName name;
  PartNameRole role = PartNameRole::kOtherLayer;  // its words read as a part's file name
  bool drawn = false;                             // visible, or marked to be shown always
  bool shown = false;                             // drawn, inside groups that are all shown
  // The sibling this layer is clipped to, the lowest of a run of clipped layers; none when it is
  // not clipped. A clipped layer is drawn with its clipping base only.
  const PlanningLayer* clip_base = nullptr;
  std::vector<PlanningLayer> children;  // bottom to top, as Layer::children

  // The layer it goes with: its clipping base, or itself.
  const PlanningLayer& owner() const { return clip_base != nullptr ? *clip_base : *this; }
};

// The tree of the painting's layers, bottom to top. clip_base points into the tree: keep it
// where it was made (moving the outer vector keeps it, copying does not).
std::vector<PlanningLayer> PlanningTree(const std::vector<Layer>& layers);
