#include "import/planning_tree.h"

namespace {

std::vector<PlanningLayer> TreeOf(const std::vector<Layer>& layers, bool shown_above) {
  std::vector<PlanningLayer> nodes(layers.size());
  for (size_t i = 0; i < layers.size(); ++i) {
    const Layer& layer = layers[i];
    PlanningLayer& node = nodes[i];
    node.layer = &layer;
    node.name = ParseLayerName(layer.name);
    // A name of marks only names no part.
    node.role =
        node.name.words.empty() ? PartNameRole::kOtherLayer : RoleOfPartFileName(node.name.words);
    node.drawn = layer.visible || node.name.always_shown;
    node.shown = shown_above && node.drawn;
    node.children = TreeOf(layer.children, node.shown);
  }
  // After the vector is complete, so that the pointers stay where they point.
  for (size_t i = 1; i < nodes.size(); ++i) {
    if (layers[i].clipping) nodes[i].clip_base = &nodes[i - 1].owner();
  }
  return nodes;
}

}  // namespace

std::vector<PlanningLayer> PlanningTree(const std::vector<Layer>& layers) {
  return TreeOf(layers, true);
}
