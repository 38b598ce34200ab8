#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/document_model.h"

// What the character looks like at a moment, by the preview page's rules: which triggers are
// on, the animation clock and the phoneme sung, and the pictures that state draws.

struct DocumentState {
  std::vector<long> choices;  // per selection, the position of its choice; -1 when it is empty
  std::unordered_map<std::string, bool> loose;  // triggers outside every selection: on or off
  double time = 0;                              // the animation clock, in seconds from 0
  std::optional<std::string> phoneme;           // the symbol sung; nullopt between phonemes
};

// The state the page starts in: each selection's first trigger marked default (else its first),
// triggers outside every selection on when marked default, the clock at 0 and no phoneme.
DocumentState InitialState(const DocumentModel& model);

// Whether a trigger is on: the choice of a selection that holds it, switched on outside every
// selection, or a name no Trigger defines (nothing to switch; so is an absent or empty name).
bool IsTriggerOn(const DocumentModel& model, const DocumentState& state,
                 const std::optional<std::string>& name);

// Turns the trigger name on (or off, outside every selection): it becomes the choice of every
// selection that holds it. Returns false when nothing offers the name.
bool Choose(const DocumentModel& model, DocumentState& state, const std::string& name,
            bool on = true);

// The step an animation shows at the state's clock (not negative).
double AnimationStep(const ModelEntry& animation, const DocumentState& state);

// The mouth drawn for the symbol: its attachment, else the default mouth (nullopt: none).
std::optional<std::string> MouthImageName(const DocumentModel& model,
                                          const std::optional<std::string>& symbol);

// The Image entries the state draws, bottom first: the root set walked in index order, each
// entry drawn when its trigger is on, an animation through its current frame, the mouth
// reference through the mouth of the phoneme; an entry inside itself is not drawn again. Images
// that name no picture are left out.
std::vector<const ModelEntry*> ComposeLayers(const DocumentModel& model,
                                             const DocumentState& state);

// Every Image entry with a picture that some state may draw: the walk of ComposeLayers over
// every trigger, every frame and every mouth, once each.
std::vector<const ModelEntry*> DrawableImages(const DocumentModel& model);
