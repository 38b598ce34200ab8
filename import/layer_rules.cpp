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

bool HasMarkedChild(const PlanningLayer& group) {
  return std::any_of(group.children.begin(), group.children.end(),
                     [](const PlanningLayer& child) { return child.name.choice_mark; });
}

// clang-format off
constexpr LayerRule kRules[] = {
    // The composite is the painting's only picture when no layer has pixels: it is the base
    // whatever it is called.
    {"composite",
     [](const PlanningLayer& l) { return l.layer->from_composite; },
     LayerOutcome::kWholePicture},
    // A clipped layer draws only where its base draws: a named base takes it along, before the
    // clipped layer's own name is read.
    {"clipped to a named part",
     [](const PlanningLayer& l) { return l.clip_base != nullptr && IsNamedPart(l.clip_base->role); },
     LayerOutcome::kWithClipBase},
    // A painter who names a layer or group as the base or fore picture means that picture,
    // shown or not, whatever the group holds.
    {"base or fore word",
     [](const PlanningLayer& l) { return IsSidePicture(l.role); },
     LayerOutcome::kSidePicture},
    // A name the folder reads as a part is kept as that part, even for a group whose word or
    // children would make a set of it.
    {"part file name",
     [](const PlanningLayer& l) { return IsNamedPart(l.role); },
     LayerOutcome::kNamedPart},
    // The eye and mouth groups come before the choices: their "*" children are frames and
    // shapes, named in the folder's words.
    {"eye group",
     [](const PlanningLayer& l) { return l.layer->is_group && IsEyeGroupWord(l.name.words); },
     LayerOutcome::kEyeFrames},
    {"mouth group",
     [](const PlanningLayer& l) { return l.layer->is_group && IsMouthGroupWord(l.name.words); },
     LayerOutcome::kMouthShapes},
    // Any other group with a marked child is a set of choices, hidden or shown.
    {"group with a marked child",
     [](const PlanningLayer& l) { return l.layer->is_group && HasMarkedChild(l); },
     LayerOutcome::kChoices},
    // A group that is no set only holds layers: each is planned on its own, those of a hidden
    // group too, so that a part inside it is still a part and the rest is reported as hidden.
    {"other group",
     [](const PlanningLayer& l) { return l.layer->is_group; },
     LayerOutcome::kLookInside},
    // From here on a plain layer: one the painting does not show draws into nothing.
    {"not shown",
     [](const PlanningLayer& l) { return !l.shown; },
     LayerOutcome::kLeftOut},
    // What is left is a shown plain layer of no part.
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
