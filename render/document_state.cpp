/*
 * Turns a DocumentModel and a DocumentState into what is drawn. InitialState sets selection
 * choices and loose triggers from their defaults, Choose changes them, and IsTriggerOn reads them.
 * ComposeLayers walks depth first from the root entry through LayerWalk, resolving animations with
 * AnimationStep and FrameAtStep and the mouth reference with MouthImageName. DrawableImages walks
 * every branch whatever the state.
 */
#include "render/document_state.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "document/document_texts.h"

namespace {

// The name a set's reference gives the current mouth, unless an entry takes that name.
bool IsMouthReference(const DocumentModel& model, const std::string& name) {
  // An entry of the same name hides the reference and is drawn as an ordinary entry.
  return name == document_texts::kMouthReference && model.Find(name) == nullptr;
}

// Walks depth first with trail_ holding the entries on the current path. An entry already on it is
// skipped, which ends cycles, but an entry reached along two different paths is drawn twice.
class LayerWalk {
 public:
  LayerWalk(const DocumentModel& model, const DocumentState& state)
      : model_(model), state_(state) {}

  void Walk(const std::string& name) {
    if (IsMouthReference(model_, name)) {
      // The mouth reference itself is not put on the trail. A loop through a Set that holds the
      // reference again ends because that Set is on the trail.
      const std::optional<std::string> mouth = MouthImageName(model_, state_.phoneme);
      // A mouth that is itself the mouth reference would stand for itself without end.
      if (mouth.has_value() && !IsMouthReference(model_, *mouth)) Walk(*mouth);
      return;
    }
    const ModelEntry* entry = model_.Find(name);
    if (entry == nullptr || std::find(trail_.begin(), trail_.end(), entry) != trail_.end()) return;
    // The trigger is checked before the kind, so a Set or Animation that is off hides everything
    // under it.
    if (!IsTriggerOn(model_, state_, entry->trigger)) return;
    if (entry->kind == EntryKind::kImage) {
      if (!entry->path.empty()) layers.push_back(entry);
      return;
    }
    trail_.push_back(entry);
    if (entry->kind == EntryKind::kAnimation) {
      // Only the current frame is walked, and an animation with no frames draws nothing.
      const std::string* frame = FrameAtStep(*entry, AnimationStep(*entry, state_));
      if (frame != nullptr) Walk(*frame);
    } else {
      for (const EntryReference& ref : entry->refs) Walk(ref.image_name);
    }
    trail_.pop_back();
  }

  std::vector<const ModelEntry*> layers;

 private:
  const DocumentModel& model_;
  const DocumentState& state_;
  std::vector<const ModelEntry*> trail_;
};

}  // namespace

DocumentState InitialState(const DocumentModel& model) {
  DocumentState state;
  for (const ModelSelection& selection : model.selections) {
    if (selection.items.empty()) {
      // -1 means nothing is chosen, and no position ever matches it.
      state.choices.push_back(-1);
      continue;
    }
    const auto marked =
        std::find_if(selection.items.begin(), selection.items.end(),
                     [&](const std::string& n) { return model.default_names.contains(n); });
    // For items A, B with B marked default, the choice is 1.
    state.choices.push_back(marked == selection.items.end() ? 0 : marked - selection.items.begin());
  }
  for (const std::string& name : model.loose_triggers) {
    state.loose[name] = model.default_names.contains(name);
  }
  return state;
}

bool IsTriggerOn(const DocumentModel& model, const DocumentState& state,
                 const std::optional<std::string>& name) {
  // An absent, empty or undefined name has no switch, so it counts as on.
  if (!name.has_value() || name->empty() || !model.trigger_names.contains(*name)) return true;
  if (const auto loose = state.loose.find(*name); loose != state.loose.end()) return loose->second;
  const auto places = model.places_of.find(*name);
  // A defined name in neither map, as in a state not made by InitialState, counts as off.
  if (places == model.places_of.end()) return false;
  return std::any_of(places->second.begin(), places->second.end(), [&](const auto& place) {
    // On when any selection that holds the name currently chooses its position there.
    return state.choices[place.first] == static_cast<long>(place.second);
  });
}

bool Choose(const DocumentModel& model, DocumentState& state, const std::string& name, bool on) {
  bool found = false;
  if (const auto places = model.places_of.find(name); places != model.places_of.end()) {
    // The first place of the name in each selection that holds it.
    std::unordered_set<size_t> chosen;
    for (const auto& [selection, position] : places->second) {
      // places_of lists places by selection and then by position, so the first place kept per
      // selection is the name's earliest position there.
      if (!chosen.insert(selection).second) continue;
      // Choosing a new position turns off that selection's previous choice. on has no effect here,
      // so a selection is never left without a choice.
      state.choices[selection] = static_cast<long>(position);
      found = true;
    }
  }
  if (const auto loose = state.loose.find(name); loose != state.loose.end()) {
    loose->second = on;
    found = true;
  }
  return found;
}

double AnimationStep(const ModelEntry& animation, const DocumentState& state) {
  // An infinite interval means the animation never moves, so it stays at step 0.
  if (!std::isfinite(animation.interval)) return 0;
  // The small allowance keeps a moment that is a whole number of steps, such as 0.3 / 0.15,
  // from falling a step short by rounding.
  const double step = std::floor(std::max(state.time, 0.0) / animation.interval + 1e-9);
  // fmod wraps the step into the range from 0 up to count. With count 4 and interval 0.5, time 2.5
  // gives step 5, which wraps to 1.
  return std::fmod(step, animation.count);
}

std::optional<std::string> MouthImageName(const DocumentModel& model,
                                          const std::optional<std::string>& symbol) {
  if (symbol.has_value()) {
    const auto attached = model.mouth_of_symbol.find(*symbol);
    // An empty symbol is looked up like any other, so an Attach with an empty symbol applies to
    // it.
    if (attached != model.mouth_of_symbol.end()) return attached->second;
  }
  return model.default_mouth;
}

std::vector<const ModelEntry*> ComposeLayers(const DocumentModel& model,
                                             const DocumentState& state) {
  LayerWalk walk(model, state);
  if (model.root_name.has_value()) walk.Walk(*model.root_name);
  return std::move(walk.layers);
}

std::vector<const ModelEntry*> DrawableImages(const DocumentModel& model) {
  std::vector<const ModelEntry*> images;
  std::unordered_set<const ModelEntry*> seen;
  bool mouths_seen = false;
  std::vector<std::string> names;  // still to visit
  if (model.root_name.has_value()) names.push_back(*model.root_name);
  // A LIFO stack, so the result follows visit order and hash-map order rather than drawing order.
  while (!names.empty()) {
    const std::string name = std::move(names.back());
    names.pop_back();
    if (IsMouthReference(model, name)) {
      // The mouth reference is expanded once into the default mouth and every attached mouth,
      // whatever the phoneme.
      if (mouths_seen) continue;
      mouths_seen = true;
      if (model.default_mouth.has_value()) names.push_back(*model.default_mouth);
      for (const auto& [symbol, mouth] : model.mouth_of_symbol) names.push_back(mouth);
      continue;
    }
    const ModelEntry* entry = model.Find(name);
    // seen drops repeated entries and ends cycles, and triggers are ignored, so entries that are
    // off count too.
    if (entry == nullptr || !seen.insert(entry).second) continue;
    if (entry->kind == EntryKind::kImage) {
      if (!entry->path.empty()) images.push_back(entry);
    } else if (entry->kind == EntryKind::kAnimation) {
      // Only frames are visited, so a reference at or past the count is never drawable through the
      // animation.
      for (const AnimationFrame& frame : entry->frames) names.push_back(frame.image_name);
    } else {
      for (const EntryReference& ref : entry->refs) names.push_back(ref.image_name);
    }
  }
  return images;
}
