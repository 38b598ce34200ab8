/*
 * For each group of marked choices, finds the part the default document state shows and the parts
 * the painting leaves visible, then compares the two pictures where their layers differ. Groups
 * are matched case-folded and handled once each, in the order of their first kChoice part. The
 * painting side composes only the group's shown layers, and the document side only its default
 * part or nothing, over the same rectangle.
 */
#include "import/shown_choice_check.h"

#include <algorithm>
#include <optional>

#include "catalog/group_list.h"
#include "import/document_state.h"
#include "import/part_name_role.h"
#include "import/picture_difference.h"

namespace {

// Any kind of part other than a drawn preview counts, as long as its file name plays the
// other-state role.
bool IsChoice(const PlannedPart& part) {
  return part.kind != PlannedPart::Kind::kDrawnPreview &&
         RoleOfPartFileName(part.file_name) == PartNameRole::kOtherState;
}

// Keeps first-seen order; the linear search makes this quadratic in the number of layers.
void AddOnce(const std::vector<const Layer*>& layers, std::vector<const Layer*>& out) {
  for (const Layer* layer : layers) {
    if (std::find(out.begin(), out.end(), layer) == out.end()) out.push_back(layer);
  }
}

// What the layers of one list and not the other can draw, on the canvas.
LayerRect ChangedArea(const std::vector<const Layer*>& a, const std::vector<const Layer*>& b) {
  LayerRect area;
  // A layer in both lists adds nothing, so only layers that differ between painting and default
  // widen the area.
  for (const auto* list : {&a, &b}) {
    const std::vector<const Layer*>& other = list == &a ? b : a;
    for (const Layer* layer : *list) {
      if (std::find(other.begin(), other.end(), layer) == other.end()) {
        area = Unite(area, DrawnArea(*layer));
      }
    }
  }
  return area;
}

}  // namespace

std::vector<ShownChoiceDifference> CompareShownChoices(const LayeredFile& file,
                                                       const ImportPlan& plan) {
  std::vector<ShownChoiceDifference> differences;
  const std::vector<size_t> state = DefaultStateParts(plan);
  const LayerRect canvas{0, 0, file.height, file.width};
  std::vector<std::string> seen;
  // Only groups of marked choices: layers named as a folder's files are shown as a folder's
  // files would be, every one of them.
  for (const PlannedPart& first : plan.parts) {
    if (first.kind != PlannedPart::Kind::kChoice) continue;
    const std::string group = FoldCase(first.group);
    if (std::find(seen.begin(), seen.end(), group) != seen.end()) continue;
    seen.push_back(group);
    std::optional<size_t> by_default;
    // When several parts of the state match the group, the last one wins.
    for (const size_t index : state) {
      if (IsChoice(plan.parts[index]) && FoldCase(plan.parts[index].group) == group) {
        by_default = index;
      }
    }
    // The group's choices the painting shows, top first: the first one other than the default
    // is the one to name.
    std::vector<const Layer*> painted;
    const PlannedPart* named = nullptr;
    for (size_t i = 0; i < plan.parts.size(); ++i) {
      const PlannedPart& part = plan.parts[i];
      if (!part.shown || !IsChoice(part) || FoldCase(part.group) != group) continue;
      AddOnce(part.layers, painted);
      // With no default, the comparison with by_default always holds, so the first shown kChoice
      // is named; a shown default still adds its layers to painted.
      if (named == nullptr && i != by_default && part.kind == PlannedPart::Kind::kChoice) {
        named = &part;
      }
    }
    if (named == nullptr) continue;
    const std::vector<const Layer*> no_layers;
    const std::vector<const Layer*>& shown_by_default =
        by_default ? plan.parts[*by_default].layers : no_layers;
    const LayerRect area = Intersect(ChangedArea(painted, shown_by_default), canvas);
    // Empty when both sides hold the same layers, or when their differing layers draw nothing on
    // the canvas.
    if (area.Empty()) continue;
    const RgbaImage painting = ChosenLayerRows(file, painted).Area(area);
    const RgbaImage document = ComposeDocumentState(
        file, plan, by_default ? std::vector<size_t>{*by_default} : std::vector<size_t>{}, area);
    const PictureDifference found = ComparePictures(painting, document, area);
    if (!Noticeable(found.pixels, area)) continue;
    differences.push_back({named->source_path,
                           by_default ? plan.parts[*by_default].source_path : std::string(),
                           found.pixels, found.where});
  }
  return differences;
}
