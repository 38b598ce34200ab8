#pragma once

#include <span>
#include <string_view>

#include "import/planning_tree.h"

// What the import makes of one layer or group as it walks the painting top first.
enum class LayerOutcome {
  kWholePicture,  // the painting's composite, standing for its layers: the base part
  kWithClipBase,  // clipped to a named part: planned with that part
  kSidePicture,   // named as the base or fore picture: that picture, under its name
  kNamedPart,     // named as a part's file: that part
  kEyeFrames,     // an eye group: its children named as frames are the frames
  kMouthShapes,   // a mouth group: its children named as shapes are the shapes
  kChoices,       // a group with "*" children: they are its choices
  kLookInside,    // another group: its layers are planned one by one
  kLeftOut,       // not shown: no part draws it
  kLoose,         // merged into the base or fore picture, whichever its place is nearer
};

// One rule: a layer it applies to gets its outcome.
struct LayerRule {
  std::string_view what;
  bool (*applies)(const PlanningLayer& layer);
  LayerOutcome outcome;
};

// Every rule, in the order they are tried: the first that applies decides. This table is the
// one statement of what becomes of a layer.
std::span<const LayerRule> LayerRules();

// The outcome of the first rule that applies to the layer.
LayerOutcome OutcomeOf(const PlanningLayer& layer);
