#include "import/import_plan.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "import/layer_name.h"
#include "import/layer_rules.h"
#include "import/name_script.h"
#include "import/painter_words.h"
#include "import/part_file_name.h"
#include "import/part_name_role.h"
#include "import/place_words.h"
#include "import/planning_tree.h"
#include "layered/layer_rows.h"

namespace {

using Namer = std::function<std::optional<PartFileName>(const LayerName&)>;

// A place in the painting's order: a part (or a set of parts) or a layer that goes to a side.
struct Unit {
  std::vector<size_t> parts;     // the parts this place gives
  const Layer* loose = nullptr;  // a layer that is no part
  size_t fate = 0;               // loose and not forced only
  bool forced = false;           // a layer named as the base or fore picture, or the composite
  bool forced_base = false;      // forced: it is the base picture
};

constexpr FixedSet kBlinks[] = {FixedSet::kBlink, FixedSet::kDarkBlink};

// An eye or a mouth group, and the script its painter named it in.
struct PlaceSet {
  std::string path;
  PlannedPart::Kind kind;
  NameScript script;
};

void Leaves(const Layer& layer, std::vector<const Layer*>& out) {
  if (!layer.is_group) {
    out.push_back(&layer);
    return;
  }
  for (const Layer& child : layer.children) Leaves(child, out);
}

// Whether some pixel is drawn by both layers (leaves only).
bool Overlap(const Layer& a, const Layer& b) {
  const int32_t top = std::max(a.bounds.top, b.bounds.top);
  const int32_t bottom = std::min(a.bounds.bottom, b.bounds.bottom);
  const int32_t left = std::max(a.bounds.left, b.bounds.left);
  const int32_t right = std::min(a.bounds.right, b.bounds.right);
  if (!a.HasPixels() || !b.HasPixels() || top >= bottom || left >= right) return false;
  std::vector<uint8_t> row_a(static_cast<size_t>(a.bounds.Width()) * 4);
  std::vector<uint8_t> row_b(static_cast<size_t>(b.bounds.Width()) * 4);
  for (int32_t y = top; y < bottom; ++y) {
    DecodeLayerRows(a, y, y + 1, row_a.data());
    DecodeLayerRows(b, y, y + 1, row_b.data());
    for (int32_t x = left; x < right; ++x) {
      if (row_a[static_cast<size_t>(x - a.bounds.left) * 4 + 3] != 0 &&
          row_b[static_cast<size_t>(x - b.bounds.left) * 4 + 3] != 0) {
        return true;
      }
    }
  }
  return false;
}

class Planner {
 public:
  explicit Planner(const LayeredFile& file) {
    plan_.width = file.width;
    plan_.height = file.height;
    Walk(PlanningTree(file.layers));
    std::reverse(units_.begin(), units_.end());
    PlaceLooseLayers();
    AddDrawnPreviews();
    WarnIncompleteBlinks();
    WarnMissingMouthShapes();
  }

  ImportPlan Take() { return std::move(plan_); }

 private:
  size_t AddFate(const Layer& layer, LayerFate::Kind kind, std::string part = {}) {
    plan_.fates.push_back({layer.path, kind, std::move(part)});
    return plan_.fates.size() - 1;
  }

  // Every layer inside a group that one picture draws.
  void MarkInside(const Layer& group, LayerFate::Kind kind, const std::string& part) {
    for (auto it = group.children.rbegin(); it != group.children.rend(); ++it) {
      AddFate(*it, kind, part);
      MarkInside(*it, kind, part);
    }
  }

  // The part under its file name, or the part already planned under that name.
  size_t AddPart(PlannedPart part, PartFileName name) {
    part.file_name = std::move(name.name);
    part.group = std::move(name.group);
    const auto found = index_.find(part.file_name);
    if (found != index_.end()) {
      plan_.warnings.push_back(
          {ImportWarning::Kind::kSamePart, part.source_path, plan_.parts[found->second].file_name});
      return found->second;
    }
    if (name.change != PartNameChange::kNone) {
      plan_.warnings.push_back(
          {ImportWarning::Kind::kRenamed, part.source_path, part.file_name, name.change});
    }
    index_[part.file_name] = plan_.parts.size();
    plan_.parts.push_back(std::move(part));
    return plan_.parts.size() - 1;
  }

  // Each layer, top first, gets what the first of the layer rules that applies gives.
  void Walk(const std::vector<PlanningLayer>& layers) {
    for (size_t index = layers.size(); index-- > 0;) {
      const PlanningLayer& node = layers[index];
      const Layer& layer = *node.layer;
      switch (OutcomeOf(node)) {
        case LayerOutcome::kWholePicture:
          plan_.warnings.push_back({ImportWarning::Kind::kWholePictureIsBase, {}, {}});
          units_.push_back({{}, &layer, 0, true, true});  // the base part, no layer of its own
          whole_picture_ = true;
          break;
        case LayerOutcome::kWithClipBase:
          break;  // planned with the part below it
        case LayerOutcome::kSidePicture:
          AddSidePicture(node);
          break;
        case LayerOutcome::kNamedPart:
          AddNamedPart(layers, index);
          break;
        case LayerOutcome::kEyeFrames:
          AddPlaceSet(node, PlannedPart::Kind::kEyeFrame, EyeFrameSlot);
          break;
        case LayerOutcome::kMouthShapes:
          AddPlaceSet(node, PlannedPart::Kind::kMouthShape, MouthShapeSlot);
          break;
        case LayerOutcome::kChoices: {
          const std::string& words = node.name.words;
          AddSet(node, PlannedPart::Kind::kChoice,
                 [&words](const LayerName& child) -> std::optional<PartFileName> {
                   if (!child.choice_mark || child.words.empty()) return std::nullopt;
                   return ChoiceFileName(words, child.words);
                 });
          break;
        }
        case LayerOutcome::kLookInside:
          Walk(node.children);
          break;
        case LayerOutcome::kLeftOut:
          AddFate(layer, node.drawn ? LayerFate::Kind::kInHiddenGroup : LayerFate::Kind::kHidden);
          break;
        case LayerOutcome::kLoose:
          units_.push_back({{}, &layer, AddFate(layer, LayerFate::Kind::kBase), false});
          break;
      }
    }
  }

  // A layer or group named as the base or fore picture: merged into that picture wherever it
  // is, the lowest such layer naming the picture.
  void AddSidePicture(const PlanningLayer& node) {
    const Layer& layer = *node.layer;
    const bool base = node.role == PartNameRole::kBase;
    std::string& side_name = base ? base_name_ : fore_name_;
    side_name = node.name.words;
    units_.push_back({{}, &layer, AddFate(layer, LayerFate::Kind::kPart, side_name), true, base});
    MarkInside(layer, LayerFate::Kind::kInPart, side_name);
  }

  // A layer or group named as a part: its own picture, with the visible layers clipped to it.
  void AddNamedPart(const std::vector<PlanningLayer>& layers, size_t index) {
    const PlanningLayer& node = layers[index];
    const Layer& layer = *node.layer;
    std::vector<const Layer*> drawn{&layer};
    std::vector<const Layer*> clipped;
    for (size_t k = index + 1; k < layers.size() && layers[k].clip_base == &node; ++k) {
      clipped.push_back(layers[k].layer);
      if (layers[k].layer->visible) drawn.push_back(layers[k].layer);
    }
    const size_t part =
        AddPart({PlannedPart::Kind::kNamed, {}, drawn, {}, node.shown, layer.path, {}},
                NamedPartFileName(node.name.words));
    const std::string file_name = plan_.parts[part].file_name;
    for (auto c = clipped.rbegin(); c != clipped.rend(); ++c) {
      AddFate(**c, (*c)->visible ? LayerFate::Kind::kInPart : LayerFate::Kind::kHidden, file_name);
    }
    AddFate(layer, LayerFate::Kind::kPart, file_name);
    MarkInside(layer, LayerFate::Kind::kInPart, file_name);
    units_.push_back({{part}, nullptr, 0, false});
  }

  // An eye or a mouth group: each child named by a word of a place is that place's part, named
  // in the folder's words of the script the painter named the set in; a child named as such a
  // file keeps its name.
  void AddPlaceSet(const PlanningLayer& group, PlannedPart::Kind kind,
                   std::optional<Slot> (*slot_of)(std::string_view)) {
    const PartNameRole file_role =
        kind == PlannedPart::Kind::kEyeFrame ? PartNameRole::kEyeFrame : PartNameRole::kMouthShape;
    SetScript children;
    for (const PlanningLayer& child : group.children) {
      const std::string& child_words = child.name.words;
      if (slot_of(child_words) || RoleOfPartFileName(child_words) == file_role) {
        children.Add(child_words);
      }
    }
    NameScript script = children.script();
    if (script == NameScript::kLatin) script = ScriptOfWords(group.name.words);
    place_sets_.push_back({group.layer->path, kind, script});
    WarnLookalikes(group, kind, script, file_role, slot_of);
    AddSet(group, kind, [&](const LayerName& child) -> std::optional<PartFileName> {
      if (RoleOfPartFileName(child.words) == file_role) {
        return NamedPartFileName(child.words);
      }
      const std::optional<Slot> slot = slot_of(child.words);
      if (!slot) return std::nullopt;
      return PlaceFileName(*slot, script);
    });
  }

  // A shown child of an eye or mouth group named as a frame or shape of it though none: it is
  // drawn with every picture of the group, which its painter hardly meant. Named with the words
  // that would make it one. A layer clipped to another goes with that one.
  void WarnLookalikes(const PlanningLayer& group, PlannedPart::Kind kind, NameScript script,
                      PartNameRole file_role, std::optional<Slot> (*slot_of)(std::string_view)) {
    const bool eyes = kind == PlannedPart::Kind::kEyeFrame;
    const SlotPiece piece = eyes ? SlotPiece::kEyeState : SlotPiece::kMouthState;
    for (size_t i = group.children.size(); i-- > 0;) {  // top first, as a painter reads them
      const PlanningLayer& child = group.children[i];
      const LayerName& name = child.name;
      if (child.clip_base != nullptr || !child.drawn) continue;
      if (slot_of(name.words) || RoleOfPartFileName(name.words) == file_role ||
          !LooksLikePlaceWord(piece, name.words)) {
        continue;
      }
      ImportWarning warning{
          eyes ? ImportWarning::Kind::kLooksLikeFrame : ImportWarning::Kind::kLooksLikeShape,
          child.layer->path, group.layer->path};
      for (const PainterWordRow& row : PainterWordRows()) {
        if (RowOf(row.slot).piece == piece) warning.words.emplace_back(PlaceWord(row.slot, script));
      }
      plan_.warnings.push_back(std::move(warning));
    }
  }

  // A group whose named children are the pictures of one set; its other children are drawn
  // with each of them, in the painting's order.
  void AddSet(const PlanningLayer& group, PlannedPart::Kind kind, const Namer& namer) {
    const std::vector<PlanningLayer>& children = group.children;
    // Which child each child goes with: itself, or for a clipped layer its clipping base, so
    // that a shade clipped to one frame or choice is drawn with that picture only.
    std::vector<size_t> owner(children.size());
    std::vector<std::optional<PartFileName>> file_names(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
      owner[i] = children[i].clip_base != nullptr ? owner[i - 1] : i;
      file_names[i] = namer(children[i].name);
    }
    std::vector<const Layer*> under;
    size_t lowest = children.size();
    size_t highest = 0;
    for (size_t i = 0; i < children.size(); ++i) {
      if (!file_names[owner[i]] && children[i].drawn) under.push_back(children[i].layer);
      if (file_names[owner[i]]) {
        lowest = std::min(lowest, i);
        highest = i;
      }
    }
    // Every picture draws the set's other layers where the painting puts them: below the
    // pictures, above them, or between them.
    const auto shared_fate = [&](size_t i) {
      if (i < lowest) return LayerFate::Kind::kUnderChoices;
      return i > highest ? LayerFate::Kind::kOverChoices : LayerFate::Kind::kAmongChoices;
    };
    const std::string& group_path = group.layer->path;
    Unit unit;
    for (size_t i = children.size(); i-- > 0;) {
      const PlanningLayer& child = children[i];
      const Layer& layer = *child.layer;
      if (!file_names[owner[i]]) {
        AddFate(layer, child.drawn ? shared_fate(i) : LayerFate::Kind::kHidden, group_path);
        MarkInside(layer, child.drawn ? shared_fate(i) : LayerFate::Kind::kInPart, group_path);
        continue;
      }
      if (owner[i] != i) continue;  // listed with its clipping base below
      std::vector<const Layer*> layers = under;
      std::vector<const PlanningLayer*> clipped;
      for (size_t k = i; k < children.size() && owner[k] == i; ++k) {
        if (k == i || children[k].drawn) layers.push_back(children[k].layer);
        if (k != i) clipped.push_back(&children[k]);
      }
      unit.parts.push_back(
          AddPart({kind, {}, layers, {}, child.shown, layer.path, {}}, *file_names[i]));
      const std::string written = plan_.parts[unit.parts.back()].file_name;
      for (auto c = clipped.rbegin(); c != clipped.rend(); ++c) {
        AddFate(*(*c)->layer, (*c)->drawn ? LayerFate::Kind::kInPart : LayerFate::Kind::kHidden,
                written);
      }
      AddFate(layer, LayerFate::Kind::kPart, written);
      MarkInside(layer, LayerFate::Kind::kInPart, written);
    }
    units_.push_back(std::move(unit));
  }

  void PlaceLooseLayers() {
    std::optional<size_t> lowest;
    size_t highest = 0;
    for (size_t i = 0; i < units_.size(); ++i) {
      if (units_[i].parts.empty()) continue;
      if (!lowest) lowest = i;
      highest = i;
    }
    std::vector<const Layer*> base;
    std::vector<const Layer*> fore;
    for (size_t i = 0; i < units_.size(); ++i) {
      const Unit& unit = units_[i];
      if (unit.loose == nullptr) continue;
      bool to_base = unit.forced ? unit.forced_base : true;
      if (!unit.forced && lowest) {
        to_base = i < *lowest || (i < highest && i - *lowest <= highest - i);
        if (i > *lowest && i < highest) WarnIfMoveShows(unit, i, to_base);
      }
      if (!unit.forced) {
        plan_.fates[unit.fate].kind = to_base ? LayerFate::Kind::kBase : LayerFate::Kind::kFore;
      }
      (to_base ? base : fore).push_back(unit.loose);
    }
    if (!lowest && !units_.empty() && !whole_picture_)
      plan_.warnings.push_back({ImportWarning::Kind::kNoParts, {}, {}});
    if (!base.empty()) {
      plan_.parts.insert(plan_.parts.begin(),
                         {PlannedPart::Kind::kBase, base_name_, base, "", true, "", {}});
    }
    if (!fore.empty()) {
      plan_.parts.insert(plan_.parts.begin() + (base.empty() ? 0 : 1),
                         {PlannedPart::Kind::kFore, fore_name_, fore, "", true, "", {}});
    }
    index_.clear();
    for (size_t i = 0; i < plan_.parts.size(); ++i) index_[plan_.parts[i].file_name] = i;
  }

  // A layer between parts that goes below (or above) the parts it passes changes the picture
  // where it overlaps one of them.
  void WarnIfMoveShows(const Unit& unit, size_t at, bool to_base) {
    const size_t from = to_base ? 0 : at + 1;
    const size_t to = to_base ? at : units_.size();
    std::vector<const Layer*> leaves;
    for (size_t i = from; i < to; ++i) {
      for (const size_t part : units_[i].parts) {
        for (const Layer* layer : plan_.parts[part].layers) Leaves(*layer, leaves);
      }
    }
    for (const Layer* leaf : leaves) {
      if (Overlap(*unit.loose, *leaf)) {
        plan_.warnings.push_back({ImportWarning::Kind::kMovedChangesPicture, unit.loose->path,
                                  to_base ? "base" : "fore"});
        return;
      }
    }
  }

  // The parts of the character as the painting shows it, with one group's picture replaced,
  // bottom to top: the base, one picture of each set as the painting stacks them, the fore.
  std::vector<size_t> StateParts(const std::string& group, size_t replacement) const {
    std::vector<size_t> middle;
    std::set<std::string> groups_done;
    std::optional<size_t> base;
    std::optional<size_t> fore;
    for (size_t i = plan_.parts.size(); i-- > 0;) {  // the walk gave them top first
      const PlannedPart& part = plan_.parts[i];
      if (part.kind == PlannedPart::Kind::kBase) {
        base = i;
      } else if (part.kind == PlannedPart::Kind::kFore) {
        fore = i;
      } else if (part.group == group) {
        if (groups_done.insert(part.group).second) middle.push_back(replacement);
      } else if (part.shown && RoleOfPartFileName(part.file_name) != PartNameRole::kPreview &&
                 groups_done.insert(part.group).second) {
        middle.push_back(i);
      }
    }
    std::vector<size_t> state;
    if (base) state.push_back(*base);
    // One by one: the cross compiler's -O3 takes an insert of a range for a copy out of bounds.
    for (const size_t part : middle) state.push_back(part);
    if (fore) state.push_back(*fore);
    return state;
  }

  bool HasPreview(const std::string& file_name) const {
    const std::string prefix = file_name + "_";
    return std::any_of(plan_.parts.begin(), plan_.parts.end(), [&](const PlannedPart& part) {
      return part.file_name.starts_with(prefix) &&
             RoleOfPartFileName(part.file_name) == PartNameRole::kPreview;
    });
  }

  // The places the parts fill, as the folder's scan fills them: a part fills its own slot and
  // the slots that go along with it (the closed eye is also the dark blink's, a is also aa).
  std::set<Slot> FilledSlots() const {
    std::set<Slot> filled;
    for (const PlannedPart& part : plan_.parts) {
      const std::optional<Slot> slot = SlotOfPartFileName(part.file_name);
      if (!slot) continue;
      filled.insert(*slot);
      for (const SlotRow& row : SlotRows()) {
        if (row.along == *slot && row.fill != SlotFill::kByName) filled.insert(row.slot);
      }
    }
    return filled;
  }

  // The frames of a blink, open first: the slot rows that the set needs, its preview left out.
  static std::vector<const SlotRow*> FramesOf(FixedSet set) {
    std::vector<const SlotRow*> frames;
    for (const SlotRow& row : SlotRows()) {
      if (row.needs == set && !row.preview) frames.push_back(&row);
    }
    return frames;
  }

  static bool Complete(FixedSet set, const std::set<Slot>& filled) {
    const std::vector<const SlotRow*> frames = FramesOf(set);
    return std::all_of(frames.begin(), frames.end(),
                       [&](const SlotRow* row) { return filled.contains(row->slot); });
  }

  // The blink whose open frame the slot is.
  static std::optional<FixedSet> BlinkOpenedBy(std::optional<Slot> slot) {
    for (const FixedSet set : kBlinks) {
      if (slot == FramesOf(set).front()->slot) return set;
    }
    return std::nullopt;
  }

  static Slot PreviewOf(FixedSet set) {
    for (const SlotRow& row : SlotRows()) {
      if (row.needs == set && row.preview) return row.slot;
    }
    return Slot::kBlinkPreview;  // every blink has a preview row
  }

  // Each choice and each complete blink shows in the window as a small picture of the character
  // in that state; the painting's own preview layer, when it has one, is that picture. A blink is
  // known by the place its open frame fills, however its layers are named; an incomplete one has
  // no trigger, so it gets no preview.
  void AddDrawnPreviews() {
    std::set<Slot> filled = FilledSlots();
    const size_t count = plan_.parts.size();
    for (size_t i = 0; i < count; ++i) {
      const PlannedPart part = plan_.parts[i];
      if (part.kind == PlannedPart::Kind::kDrawnPreview) continue;
      const PartNameRole role = RoleOfPartFileName(part.file_name);
      const bool choice =
          part.kind == PlannedPart::Kind::kChoice ||
          (part.kind == PlannedPart::Kind::kNamed && role == PartNameRole::kOtherState);
      const auto blink = BlinkOpenedBy(SlotOfPartFileName(part.file_name));
      if (blink) {
        if (!Complete(*blink, filled) || !filled.insert(PreviewOf(*blink)).second) continue;
      } else if (!choice || HasPreview(part.file_name)) {
        continue;
      }
      plan_.parts.push_back({PlannedPart::Kind::kDrawnPreview,
                             part.file_name + "_p",
                             {},
                             part.group,
                             false,
                             part.source_path,
                             StateParts(part.group, i)});
    }
  }

  // The part that fills the slot first, as the painter's layer to name.
  const PlannedPart* PartFilling(Slot slot) const {
    for (const PlannedPart& part : plan_.parts) {
      if (SlotOfPartFileName(part.file_name) == slot) return &part;
    }
    return nullptr;
  }

  // The eye or mouth group a part comes from, if any.
  const PlaceSet* SetOf(const PlannedPart& part) const {
    for (const PlaceSet& set : place_sets_) {
      if (part.kind == set.kind && part.source_path.starts_with(set.path + "/")) return &set;
    }
    return nullptr;
  }

  // A blink that lacks a frame: one warning, naming its first frame's layer, the frames missing
  // and the layer names that would be them. A blink of which the painting has only the closed
  // eye, which the blinks share, is not one the painter meant, unless there is no other; a
  // missing closed eye is named once.
  void WarnIncompleteBlinks() {
    const std::set<Slot> filled = FilledSlots();
    std::set<Slot> named;
    for (const FixedSet set : kBlinks) {
      if (Complete(set, filled)) continue;
      const std::vector<const SlotRow*> frames = FramesOf(set);
      const auto has = [&](FixedSet of, size_t frame) {
        return filled.contains(FramesOf(of)[frame]->slot);
      };
      const bool own_frame = has(set, 0) || has(set, 1);
      const bool lone_close = set == FixedSet::kBlink && has(set, 2) &&
                              !has(FixedSet::kDarkBlink, 0) && !has(FixedSet::kDarkBlink, 1);
      if (!own_frame && !lone_close) continue;
      const PlannedPart* first = nullptr;
      ImportWarning warning{ImportWarning::Kind::kIncompleteBlink, {}, {}};
      for (const SlotRow* frame : frames) {
        // A shared frame is named by the place it shares.
        const Slot slot = frame->fill == SlotFill::kSharedWith ? frame->along : frame->slot;
        if (!filled.contains(frame->slot)) {
          warning.missing.push_back(slot);
        } else if (first == nullptr) {
          first = PartFilling(slot);
        }
      }
      if (first == nullptr || std::all_of(warning.missing.begin(), warning.missing.end(),
                                          [&](Slot slot) { return named.contains(slot); })) {
        continue;
      }
      named.insert(warning.missing.begin(), warning.missing.end());
      const PlaceSet* from = SetOf(*first);
      for (const Slot slot : warning.missing) {
        warning.words.push_back(from != nullptr
                                    ? std::string(PlaceWord(slot, from->script))
                                    : PlaceFileName(slot, ScriptOfWords(first->file_name)).name);
      }
      warning.layer = first->source_path;
      plan_.warnings.push_back(std::move(warning));
    }
  }

  // The mouth shapes no part gives, named to each mouth group in its painter's words.
  void WarnMissingMouthShapes() {
    const std::set<Slot> filled = FilledSlots();
    std::vector<Slot> missing;
    for (const SlotRow& row : SlotRows()) {
      if (!row.mouth_shape.empty() && row.fill == SlotFill::kByName && !filled.contains(row.slot)) {
        missing.push_back(row.slot);
      }
    }
    if (missing.empty()) return;
    for (const PlaceSet& set : place_sets_) {
      if (set.kind != PlannedPart::Kind::kMouthShape) continue;
      ImportWarning warning{ImportWarning::Kind::kMissingMouthShapes, set.path, {}};
      warning.missing = missing;
      for (const Slot slot : missing) warning.words.emplace_back(PlaceWord(slot, set.script));
      plan_.warnings.push_back(std::move(warning));
    }
  }

  ImportPlan plan_;
  std::vector<Unit> units_;
  std::vector<PlaceSet> place_sets_;
  std::map<std::string, size_t> index_;
  bool whole_picture_ = false;  // the painting's composite is the base part
  // The side pictures' names unless a layer names them: the slot table's first words.
  std::string base_name_{RowOf(Slot::kBase).words[0]};
  std::string fore_name_{RowOf(Slot::kFore).words[0]};
};

}  // namespace

ImportPlan PlanImport(const LayeredFile& file) { return Planner(file).Take(); }
