#pragma once

#include <string>

#include "generate/generate_document.h"
#include "import/parts_folder_writer.h"
#include "messages/language.h"
#include "shell/generate_command.h"

// The window's import of a layered painting: a PSD or PSB file in PathEdit (typed, dropped or
// given as the program's argument) is imported into its parts folder beside it ("chara.psd" ->
// "chara") and that folder's document is then written exactly as for the folder itself.

// True when the window's text names a painting to import rather than a folder: it ends in ".psd"
// or ".psb" (any letter case) and is no folder. A painting that is not there is still one, so
// that the run says it cannot be read.
bool NamesPainting(const std::string& text);

// The one question before an import replaces anything: the overwrite question, and when a parts
// folder of an earlier import is there, a line naming it and, when there is one, a line naming
// the document, both of which a yes replaces.
ShellQuestion ReimportQuestion(const std::string& folder, const std::string& document_path,
                               bool document_exists, Language language);

// The error box when the parts folder cannot be replaced: it names the file that no import wrote
// (or the file in the folder's place) and the painting.
ShellMessage ImportRefusedMessage(const std::string& painting, const PartsFolderRefusal& refusal,
                                  Language language);

// The generate command for a painting. Reads it (an unreadable painting: the read-failure box
// naming the file and the reason, nothing written); refuses, with a box naming the file and
// touching nothing, a parts folder that holds a file no import wrote; asks ReimportQuestion once
// when the parts folder or the document is there (no writes nothing); writes the parts folder,
// replacing that of the earlier import as a whole; then writes the document and shows the boxes
// as ExecuteGenerate does for the folder, the import's warnings first in the finished box's
// details (and in the result's diagnosis).
GenerateResult ExecuteImport(const std::string& painting, GenerateDialogs& dialogs,
                             Language language);
