#pragma once

#include <string>

#include "catalog/part_catalog.h"
#include "generate/generate_document.h"
#include "shell/generate_command.h"
#include "shell/song_run.h"

// What a window keeps between two generate commands for its whole run: the catalogue of the last
// scan that got as far as writing. A run that stops earlier (declined, nothing found, unreadable)
// leaves the kept catalogue as it was.
class GenerateSession {
 public:
  const TPartCatalog& catalog() const { return catalog_; }

  // Runs the generate command (ExecuteGenerate) and keeps the catalogue it scanned.
  GenerateOutcome Execute(const std::string& folder_text, GenerateDialogs& dialogs);

  // Runs the generate command with a song (ExecuteWithSong) and keeps the catalogue it scanned.
  GenerateOutcome ExecuteWithSong(const std::string& folder_text, const std::string& song_path,
                                  GenerateDialogs& dialogs, const OpenPage& open_page);

  // Leaves nothing of the last scan behind: for the window's destroy handler.
  void ReleaseCatalogue();

 private:
  TPartCatalog catalog_;
};
