/*
 * Works out which planned parts the written document shows in its default state and one change
 * away from it, and composes those parts into pictures. DefaultStateParts runs the plan's part
 * names through the same folder scan the document is written from, by way of PlannedNames, so the
 * group order and the eye, dark-eye and mouth groups match the document's. PartOfSlot and
 * DefaultChoice then pick one part for each group. SingleChangeStates swaps one group's part at a
 * time, and ComposeDocumentState lays the chosen parts over a blank area, bottom first.
 */
#include "import/document_state.h"

#include <algorithm>
#include <optional>
#include <string>

#include "catalog/group_list.h"
#include "catalog/part_catalog.h"
#include "import/painter_words.h"
#include "import/part_name_role.h"
#include "picture/lay_over.h"

namespace {

// The plan's pictures as the folder's scan would list them: only their names and the canvas size
// count for the order of the document's groups.
class PlannedNames : public PartFolderAccess {
 public:
  // Each part's file name gets ".png", as a scan would list it, and the canvas size stands in as
  // every picture's size, so no file is read.
  explicit PlannedNames(const ImportPlan& plan) : size_{plan.width, plan.height} {
    std::vector<std::string> names;
    for (const PlannedPart& part : plan.parts) names.push_back(part.file_name + ".png");
    names_ = NameList(names);
  }

  NameList ListPngEntries(const std::string& /*folder*/,
                          std::vector<NotAFile>& /*not_files*/) override {
    return names_;
  }
  PngSize ReadPngSize(const std::string& /*path*/) override { return size_; }

 private:
  NameList names_;
  PngSize size_;
};

// Returns the first part whose file name maps to slot, skipping drawn previews; it returns none
// when the plan has no such part.
std::optional<size_t> PartOfSlot(const ImportPlan& plan, Slot slot) {
  for (size_t i = 0; i < plan.parts.size(); ++i) {
    const PlannedPart& part = plan.parts[i];
    if (part.kind != PlannedPart::Kind::kDrawnPreview &&
        SlotOfPartFileName(part.file_name) == slot) {
      return i;
    }
  }
  return std::nullopt;
}

// The default choice of the group: the variation whose state word is a default word.
std::optional<size_t> DefaultChoice(const ImportPlan& plan, const std::string& folded_group) {
  for (size_t i = 0; i < plan.parts.size(); ++i) {
    const PlannedPart& part = plan.parts[i];
    if (part.kind == PlannedPart::Kind::kDrawnPreview || part.group.empty() ||
        FoldCase(part.group) != folded_group ||
        RoleOfPartFileName(part.file_name) != PartNameRole::kOtherState) {
      continue;
    }
    // The state word is the file name after the group's name and the one character that follows
    // it: group "hat" in "hat_long" gives "long".
    if (IsDefaultChoiceWord(part.file_name.substr(part.group.size() + 1))) return i;
  }
  return std::nullopt;
}

}  // namespace

std::vector<size_t> DefaultStateParts(const ImportPlan& plan) {
  PlannedNames names(plan);
  // The folder text only satisfies the scan's signature; PlannedNames ignores it.
  const TPartCatalog catalog = ScanPartFolder("character", names).catalog;
  std::vector<size_t> state;
  std::optional<size_t> fore;
  for (size_t i = 0; i < plan.parts.size(); ++i) {
    // Every base part is kept, in plan order, while only the last fore part is remembered.
    if (plan.parts[i].kind == PlannedPart::Kind::kBase) state.push_back(i);
    if (plan.parts[i].kind == PlannedPart::Kind::kFore) fore = i;
  }
  const std::string eye = FoldCase(catalog.EyeGroup);
  const std::string dark_eye = FoldCase(catalog.DarkEyeGroup);
  const std::string mouth = FoldCase(catalog.MouthGroup);
  for (const std::string& word : catalog.Groups) {
    const std::string folded = FoldCase(word);
    std::optional<size_t> part;
    // The eye and dark-eye groups show the open eye and the mouth group shows the closed mouth
    // (nn); every other group shows its default choice.
    if (!eye.empty() && folded == eye) {
      part = PartOfSlot(plan, Slot::kEyeOpen);
    } else if (!dark_eye.empty() && folded == dark_eye) {
      part = PartOfSlot(plan, Slot::kDarkEyeOpen);
    } else if (!mouth.empty() && folded == mouth) {
      part = PartOfSlot(plan, Slot::kMouthNN);
    } else {
      part = DefaultChoice(plan, folded);
    }
    if (part) state.push_back(*part);
  }
  // The fore goes on top, after every group.
  if (fore) state.push_back(*fore);
  return state;
}

std::vector<std::vector<size_t>> SingleChangeStates(const ImportPlan& plan,
                                                    const std::vector<size_t>& state) {
  std::vector<std::vector<size_t>> changed;
  // Each other part of the same group, compared case-folded, gives one state with only position k
  // replaced. A mouth with two more shapes and a blink with two more frames give four states.
  for (size_t k = 0; k < state.size(); ++k) {
    const PlannedPart& shown = plan.parts[state[k]];
    if (shown.kind == PlannedPart::Kind::kBase || shown.kind == PlannedPart::Kind::kFore) continue;
    const std::string group = FoldCase(shown.group);
    for (size_t i = 0; i < plan.parts.size(); ++i) {
      const PlannedPart& part = plan.parts[i];
      if (i == state[k] || part.kind == PlannedPart::Kind::kBase ||
          part.kind == PlannedPart::Kind::kFore || part.kind == PlannedPart::Kind::kDrawnPreview ||
          FoldCase(part.group) != group) {
        continue;
      }
      const PartNameRole role = RoleOfPartFileName(part.file_name);
      // Previews and other-layer parts are not states of their own.
      if (role == PartNameRole::kPreview || role == PartNameRole::kOtherLayer) continue;
      changed.push_back(state);
      changed.back()[k] = i;
    }
  }
  return changed;
}

RgbaImage ComposeDocumentState(const LayeredFile& file, const ImportPlan& plan,
                               const std::vector<size_t>& parts, const LayerRect& area) {
  RgbaImage state;
  state.width = static_cast<int32_t>(area.Width());
  state.height = static_cast<int32_t>(area.Height());
  // The area starts fully transparent at four bytes a pixel, so a 10 by 20 area takes 800 bytes.
  state.rgba.assign(static_cast<size_t>(area.Width() * area.Height()) * 4, 0);
  for (const size_t index : parts) {
    // Each part is drawn from its chosen layers and cut to the area, so later parts cover the
    // earlier ones.
    const RgbaImage part = ChosenLayerRows(file, plan.parts[index].layers).Area(area);
    LayOver(part, state);
  }
  return state;
}
