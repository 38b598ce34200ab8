#include "import/layer_rules.h"

#include <algorithm>

#include "import/painter_words.h"

namespace {

bool IsNamedPart(PartNameRole role) {
  return role != PartNameRole::kOtherLayer && role != PartNameRole::kBase &&
         role != PartNameRole::kFore;
}

bool IsSidePicture(PartNameRole role) {
  return role == PartNameRole::kBase || role == PartNameRole::kFore;
}

bool ClippedToNamedPart(const PlanningLayer& layer) {
  return layer.clip_base != nullptr && IsNamedPart(layer.clip_base->role);
}

bool HasMarkedChild(const PlanningLayer& group) {
  return std::any_of(group.children.begin(), group.children.end(),
                     [](const PlanningLayer& child) { return child.name.choice_mark; });
}

// clang-format off
constexpr LayerRule kRules[] = {
    // First: the composite stands for a painting without pixel layers, whatever its name.
    {"composite",
     [](const PlanningLayer& l) { return l.layer->from_composite; },
     LayerOutcome::kWholePicture},
    // Before its own name: a clipped layer draws only where the named part under it draws.
    {"clipped to a named part",
     [](const PlanningLayer& l) { return ClippedToNamedPart(l); },
     LayerOutcome::kWithClipBase},
    // A base or fore word means that picture, shown or hidden, whatever a group holds.
    {"base or fore word",
     [](const PlanningLayer& l) { return IsSidePicture(l.role); },
     LayerOutcome::kSidePicture},
    // Before the sets: a name the folder reads as a part keeps even a group of "*" layers whole.
    {"part file name",
     [](const PlanningLayer& l) { return IsNamedPart(l.role); },
     LayerOutcome::kNamedPart},
    // Before the choices: the "*" layers of an eye group are its frames, in the folder's words.
    {"eye group",
     [](const PlanningLayer& l) { return l.layer->is_group && IsEyeGroupWord(l.name.words); },
     LayerOutcome::kEyeFrames},
    // Before the choices too: the "*" layers of a mouth group are its shapes.
    {"mouth group",
     [](const PlanningLayer& l) { return l.layer->is_group && IsMouthGroupWord(l.name.words); },
     LayerOutcome::kMouthShapes},
    // Any other group with a "*" layer is a set of choices, hidden or shown.
    {"group with a marked child",
     [](const PlanningLayer& l) { return l.layer->is_group && HasMarkedChild(l); },
     LayerOutcome::kChoices},
    // Before "not shown": a hidden group is looked into too, so that a part inside stays a part.
    {"other group",
     [](const PlanningLayer& l) { return l.layer->is_group; },
     LayerOutcome::kLookInside},
    // From here on a plain layer: one the painting does not show draws into nothing.
    {"not shown",
     [](const PlanningLayer& l) { return !l.shown; },
     LayerOutcome::kLeftOut},
    // Last, for every layer left: a shown layer of no part goes into the base or fore picture.
    {"shown layer",
     [](const PlanningLayer&) { return true; },
     LayerOutcome::kLoose},
};
// clang-format on

}  // namespace

std::span<const LayerRule> LayerRules() { return kRules; }

LayerOutcome OutcomeOf(const PlanningLayer& layer) {
  for (const LayerRule& rule : kRules) {
    if (rule.applies(layer)) return rule.outcome;
  }
  return LayerOutcome::kLoose;  // the last rule applies to every layer
}
