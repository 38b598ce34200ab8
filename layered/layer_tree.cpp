/*
 * Nests the flat, bottom-up layer records into a tree of groups with slash-joined paths, then
 * walks that tree for warnings. BuildLayerTree keeps a stack of open levels that divider records
 * push and group records pop, and SetPaths runs only once the tree is whole. CollectWarnings walks
 * the finished tree top of the stack first, carrying down whether every enclosing group is
 * visible.
 */
#include "layered/layer_tree.h"

#include <string>
#include <utility>

#include "base/shown_text.h"

namespace {

void SetPaths(std::vector<Layer>& layers, const std::string& prefix) {
  for (Layer& layer : layers) {
    // A top-level layer's path is its bare name; below that, it is the parent's path, a slash and
    // the name, so child "A" of group "G" becomes "G/A".
    layer.path = prefix.empty() ? layer.name : prefix + "/" + layer.name;
    SetPaths(layer.children, layer.path);
  }
}

void Collect(const std::vector<Layer>& layers, bool shown, std::vector<LayeredWarning>& out) {
  // Children are stored bottom to top, so reverse order reaches the topmost sibling first.
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    const Layer& layer = *it;
    const bool layer_shown = shown && layer.visible;
    // A smart object placed with a transform or a warp is said once, by how it is placed.
    uint32_t said = layer.features;
    if ((said & (kFeatureTransformed | kFeatureWarped)) != 0)
      said &= ~uint32_t{kFeatureSmartObject};
    // Flags go from low to high bit and the loop stops once bit passes the highest flag set; bit
    // != 0 ends it if the shift runs past bit 31.
    for (uint32_t bit = 1; bit != 0 && bit <= said; bit <<= 1) {
      if ((said & bit) == 0) continue;
      const auto feature = static_cast<LayerFeature>(bit);
      out.push_back(
          {layer.path, feature, layer_shown,
           MadeText(LayerFeatureMessage(feature), {MadeValue("layer", ShownName(layer.path))})});
    }
    Collect(layer.children, layer_shown, out);
  }
}

}  // namespace

std::vector<Layer> BuildLayerTree(std::vector<LayerRecord> records, const LayeredLimits& limits,
                                  const ByteReader& where) {
  // open.back() collects the layers of the innermost group still open.
  std::vector<std::vector<Layer>> open(1);
  for (LayerRecord& record : records) {
    switch (record.section) {
      case SectionKind::kDivider:
        // open starts with one level, so under the default limit of 100 the check trips on a
        // divider met while 100 groups are already open.
        if (static_cast<int>(open.size()) > limits.max_group_depth) {
          where.Fail(MadeText("groups are nested deeper than {limit}",
                              {MadeValue("limit", std::to_string(limits.max_group_depth))}));
        }
        open.emplace_back();
        break;
      case SectionKind::kGroup: {
        Layer group = std::move(record.layer);
        group.is_group = true;
        // With no divider open, the group gets no children rather than taking over the top level.
        if (open.size() > 1) {
          group.children = std::move(open.back());
          open.pop_back();
        }
        open.back().push_back(std::move(group));
        break;
      }
      case SectionKind::kLayer:
        open.back().push_back(std::move(record.layer));
        break;
    }
  }
  // Layers of dividers never closed are appended, in order, to the level that holds each divider.
  while (open.size() > 1) {
    std::vector<Layer> unclosed = std::move(open.back());
    open.pop_back();
    for (Layer& layer : unclosed) open.back().push_back(std::move(layer));
  }
  SetPaths(open.front(), "");
  return std::move(open.front());
}

std::vector<LayeredWarning> CollectWarnings(const std::vector<Layer>& layers) {
  std::vector<LayeredWarning> warnings;
  Collect(layers, true, warnings);
  return warnings;
}
