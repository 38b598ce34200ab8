#pragma once

#include <string>

#include "generate/generate_document.h"
#include "messages/language.h"
#include "shell/dialogs.h"

// The window's import of a layered painting: a PSD or PSB file in PathEdit (typed, dropped or
// given as the program's argument; see NamesPainting) is imported into its parts folder beside it
// ("chara.psd" -> "chara") and that folder's document written, in the import flow every front
// end shares.

// The generate command for a painting: the import flow, with ReimportQuestion asked once when
// the parts folder or the document is there (no writes nothing), and its outcome as boxes: an
// unreadable painting gives the read-failure box, a refusal ImportRefusedMessage, a file that
// cannot be written the save-failure box; then the boxes of the document as ExecuteGenerate
// shows them for the folder, the import's warnings first in the finished box's details (and in
// the result's diagnosis). Without show_finished the finished box is left to the caller.
GenerateResult ExecuteImport(const std::string& painting, GenerateDialogs& dialogs,
                             Language language, bool show_finished = true);
