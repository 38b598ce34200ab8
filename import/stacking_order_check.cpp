#include "import/stacking_order_check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "import/document_state.h"
#include "import/picture_difference.h"
#include "layered/layer_compositor.h"

namespace {

// Each layer's place in the painting's stack as the range of the leaves it holds, counted from
// the bottom.
struct StackRange {
  size_t low = 0;
  size_t high = 0;
};

void Number(const std::vector<Layer>& layers, size_t& next,
            std::map<const Layer*, StackRange>& out) {
  for (const Layer& layer : layers) {
    const size_t low = next;
    if (layer.is_group) {
      Number(layer.children, next, out);
    } else {
      ++next;
    }
    out[&layer] = {low, std::max(low, next == 0 ? 0 : next - 1)};
  }
}

// A part of the state: where it lies in the painting's stack and on the canvas.
struct StatePart {
  size_t index;  // into plan.parts
  StackRange stack;
  LayerRect area;
  bool side;  // the base or the fore: no group of its own
};

// The layer or group a painter moves to move the part: its set's group, or its own layer.
std::string MovedPath(const PlannedPart& part) {
  if (part.kind == PlannedPart::Kind::kNamed) return part.source_path;
  const size_t slash = part.source_path.rfind('/');
  return slash == std::string::npos ? part.source_path : part.source_path.substr(0, slash);
}

// A pair the document stacks otherwise than the painting: over is drawn above under by the
// document and painted below it.
struct Crossing {
  const StatePart* over;
  const StatePart* under;
  LayerRect overlap;
};

// Compares states of one painting and its plan, each pair of layers or groups said once.
class StateComparison {
 public:
  StateComparison(const LayeredFile& file, const ImportPlan& plan) : file_(file), plan_(plan) {
    size_t next = 0;
    Number(file.layers, next, stack_);
  }

  // The state's differences not said yet, into out; with changed (an index into plan.parts),
  // only where the changed part crosses another.
  void Compare(const std::vector<size_t>& state, std::optional<size_t> changed,
               std::vector<StackingDifference>& out) {
    const LayerRect canvas{0, 0, file_.height, file_.width};
    std::vector<StatePart> parts;
    LayerRect all;
    for (const size_t index : state) {
      const PlannedPart& part = plan_.parts[index];
      StatePart placed{index, {SIZE_MAX, 0}, {}, part.kind == PlannedPart::Kind::kBase ||
                                                     part.kind == PlannedPart::Kind::kFore};
      for (const Layer* layer : part.layers) {
        const auto found = stack_.find(layer);
        if (found == stack_.end()) continue;
        placed.stack.low = std::min(placed.stack.low, found->second.low);
        placed.stack.high = std::max(placed.stack.high, found->second.high);
        placed.area = Unite(placed.area, DrawnArea(*layer));
      }
      placed.area = Intersect(placed.area, canvas);
      all = Unite(all, placed.area);
      parts.push_back(placed);
    }
    // Only where two parts that the orders stack otherwise overlap can the order show: each
    // such pair is composed over its overlap alone, and said on its own.
    std::vector<Crossing> crossings;
    for (size_t i = 0; i < parts.size(); ++i) {
      for (size_t j = i + 1; j < parts.size(); ++j) {
        const StatePart& below = parts[i];  // as the document stacks them
        const StatePart& above = parts[j];
        if (below.side || above.side || above.stack.high >= below.stack.low) continue;
        if (changed && above.index != *changed && below.index != *changed) continue;
        const LayerRect overlap = Intersect(below.area, above.area);
        if (!overlap.Empty() && !Said(above, below, out)) {
          crossings.push_back({&above, &below, overlap});
        }
      }
    }
    if (crossings.empty()) return;
    std::vector<const Layer*> layers;
    for (const StatePart& part : parts) {
      for (const Layer* layer : plan_.parts[part.index].layers) {
        if (std::find(layers.begin(), layers.end(), layer) == layers.end()) {
          layers.push_back(layer);
        }
      }
    }
    const ChosenLayerRows painting(file_, layers);
    for (const Crossing& crossing : crossings) {
      const RgbaImage painted = painting.Area(crossing.overlap);
      const RgbaImage shown = ComposeDocumentState(file_, plan_, state, crossing.overlap);
      const PictureDifference found = ComparePictures(painted, shown, crossing.overlap);
      if (!Noticeable(found.pixels, all)) continue;
      StackingDifference difference;
      difference.pixels = found.pixels;
      difference.where = found.where;
      difference.over = MovedPath(plan_.parts[crossing.over->index]);
      difference.under = MovedPath(plan_.parts[crossing.under->index]);
      out.push_back(std::move(difference));
    }
  }

 private:
  bool Said(const StatePart& over, const StatePart& under,
            const std::vector<StackingDifference>& said) const {
    const std::string over_path = MovedPath(plan_.parts[over.index]);
    const std::string under_path = MovedPath(plan_.parts[under.index]);
    return std::any_of(said.begin(), said.end(), [&](const StackingDifference& difference) {
      return difference.over == over_path && difference.under == under_path;
    });
  }

  const LayeredFile& file_;
  const ImportPlan& plan_;
  std::map<const Layer*, StackRange> stack_;
};

}  // namespace

std::vector<StackingDifference> CompareStackingOrder(const LayeredFile& file,
                                                     const ImportPlan& plan) {
  std::vector<StackingDifference> differences;
  const std::vector<size_t> state = DefaultStateParts(plan);
  if (state.size() < 2) return differences;
  StateComparison comparison(file, plan);
  comparison.Compare(state, std::nullopt, differences);
  const std::vector<std::vector<size_t>> changes = SingleChangeStates(plan, state);
  for (const std::vector<size_t>& changed : changes) {
    // The one part that differs from the default state.
    size_t part = 0;
    for (size_t k = 0; k < state.size(); ++k) {
      if (changed[k] != state[k]) part = changed[k];
    }
    comparison.Compare(changed, part, differences);
  }
  return differences;
}
