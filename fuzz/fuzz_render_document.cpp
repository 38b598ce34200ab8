// The renderer's reading of a document and its rules on arbitrary bytes: no crash, no endless
// walk and no read past the input, whatever sets contain themselves, whatever counts, intervals
// and indices a hand-edited document holds. Every picture a state draws is one the renderer
// counts as drawable, so that a clip never asks for a picture it did not load.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "render/document_model.h"
#include "render/document_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DocumentModel model;
  if (!ReadDocumentModel(text, model).empty()) return 0;
  std::set<const ModelEntry*> drawable;
  for (const ModelEntry* entry : DrawableImages(model)) drawable.insert(entry);

  DocumentState state = InitialState(model);
  const auto check = [&](const DocumentState& at) {
    for (const ModelEntry* entry : ComposeLayers(model, at)) {
      FUZZ_CHECK(entry->kind == EntryKind::kImage && !entry->path.empty(), entry->name);
      FUZZ_CHECK(drawable.count(entry) == 1, "drawn but not drawable: " + entry->name);
    }
  };
  // A few moments of the clock, silence and each mouth's symbol, then each choice.
  for (const double t : {0.0, 0.15, 1.3, 1e9}) {
    state.time = t;
    state.phoneme.reset();
    check(state);
    for (const auto& [symbol, mouth] : model.mouth_of_symbol) {
      state.phoneme = symbol;
      check(state);
    }
  }
  state.phoneme.reset();
  for (const std::string& name : model.trigger_names) {
    DocumentState chosen = state;
    Choose(model, chosen, name);
    check(chosen);
    Choose(model, chosen, name, false);
    check(chosen);
  }
  return 0;
}
