#pragma once

#include <string>

#include "generate/generate_document.h"
#include "import/import_target.h"
#include "messages/language.h"
#include "shell/generate_command.h"

// The window's import of a layered painting: a PSD or PSB file in PathEdit (typed, dropped or
// given as the program's argument) is imported into its parts folder beside it ("chara.psd" ->
// "chara") and that folder's document written, in the import flow every front end shares.

// True when the window's text names a painting to import rather than a folder: it ends in ".psd"
// or ".psb" (any letter case) and is no folder. A painting that is not there is still one, so
// that the run says it cannot be read.
bool NamesPainting(const std::string& text);

// The one question before an import replaces anything: the overwrite question, with a line for
// each thing a yes replaces, the parts folder of an earlier import and the document.
ShellQuestion ReimportQuestion(const ImportTarget& target, Language language);

// The error box when an import is refused: the file in the way and why, naming the painting.
ShellMessage ImportRefusedMessage(const std::string& painting, const ImportRefusal& refusal,
                                  Language language);

// The generate command for a painting: the import flow, with ReimportQuestion asked once when
// the parts folder or the document is there (no writes nothing), and its outcome as boxes: an
// unreadable painting gives the read-failure box, a refusal ImportRefusedMessage, a file that
// cannot be written the save-failure box; then the boxes of the document as ExecuteGenerate
// shows them for the folder, the import's warnings first in the finished box's details (and in
// the result's diagnosis).
GenerateResult ExecuteImport(const std::string& painting, GenerateDialogs& dialogs,
                             Language language);
