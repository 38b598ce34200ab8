#include "shell/generate_session.h"

#include <utility>

GenerateOutcome GenerateSession::Execute(const std::string& folder_text, GenerateDialogs& dialogs) {
  GenerateResult result = ExecuteGenerate(folder_text, dialogs);
  if (result.catalog) catalog_ = std::move(*result.catalog);
  return result.outcome;
}

void GenerateSession::ReleaseCatalogue() {
  // The catalogue's lists are values and free themselves.
  catalog_ = TPartCatalog{};
}
