#pragma once

#include <string>

#include "generate/generate_document.h"
#include "messages/language.h"
#include "messages/user_language.h"
#include "shell/boxes.h"
#include "shell/dialogs.h"

// The generate command without a toolkit: each front end answers the question and shows the boxes
// through GenerateDialogs, and takes every word from here.

// The result of a run that stopped before a document was written: how it stopped, and for a
// failure the file it is about and the reason.
GenerateResult Stopped(GenerateOutcome outcome, std::string failed_path = {}, MadeText reason = {});

// The generate command for the folder text of the window: asks before an existing document is
// replaced, scans the folder into a catalogue, writes the document beside the folder and says
// how it went. Errors of the scan and the save become message boxes; anything else propagates.
// The result carries the catalogue for the window to keep (GenerateSession).
// A text that names a layered painting is imported into its parts folder first (ExecuteImport).
// The text is taken as typed (PathTextAsTyped: quotes of a pasted path come off). The added lines
// are in language. Without show_finished the finished box is left to the caller, which has more
// to do before it.
GenerateResult ExecuteGenerate(const std::string& typed_text, GenerateDialogs& dialogs,
                               Language language = UserLanguage(), bool show_finished = true);
