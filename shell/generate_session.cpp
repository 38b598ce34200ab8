/*
 * Forwards each generate command to the free functions that run it. The kept catalogue is replaced
 * only when the result carries one, so a run that stops early keeps the previous scan.
 */
#include "shell/generate_session.h"

#include <utility>

GenerateOutcome GenerateSession::Execute(const std::string& folder_text, GenerateDialogs& dialogs) {
  GenerateResult result = ExecuteGenerate(folder_text, dialogs);
  if (result.catalog) catalog_ = std::move(*result.catalog);
  return result.outcome;
}

GenerateOutcome GenerateSession::ExecuteWithSong(const std::string& folder_text,
                                                 const std::string& song_path,
                                                 GenerateDialogs& dialogs,
                                                 const OpenPage& open_page) {
  // The leading :: calls the free ExecuteWithSong with its default language; without it the call
  // would resolve to this member and recurse.
  GenerateResult result = ::ExecuteWithSong(folder_text, song_path, dialogs, open_page);
  if (result.catalog) catalog_ = std::move(*result.catalog);
  return result.outcome;
}

void GenerateSession::ReleaseCatalogue() {
  // The catalogue's lists are values and free themselves.
  catalog_ = TPartCatalog{};
}
