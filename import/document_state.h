#pragma once

#include <vector>

#include "import/import_plan.h"
#include "layered/layer_compositor.h"

// The parts a document shows in its default state (the open eye, the closed mouth, each group's
// default choice), bottom to top as the document stacks them: the base, one part of each group in
// the order of the document's groups, the fore. Indices into plan.parts. A group with no part
// for its default state shows nothing and is left out.
std::vector<size_t> DefaultStateParts(const ImportPlan& plan);

// The states one change away from state (the default one): each with one part of a group
// replaced by another part of the same group (a choice, a blink frame, a mouth shape), in the
// order of state's parts. The base and the fore do not change.
std::vector<std::vector<size_t>> SingleChangeStates(const ImportPlan& plan,
                                                    const std::vector<size_t>& state);

// The parts laid over each other, bottom first, each drawn as the import draws its picture,
// within area (a rectangle of the canvas): the character as the document shows it there.
RgbaImage ComposeDocumentState(const LayeredFile& file, const ImportPlan& plan,
                               const std::vector<size_t>& parts, const LayerRect& area);
