#pragma once

#include <string>

#include "base/made_text.h"
#include "catalog/missing_pictures.h"
#include "diagnosis/folder_diagnosis.h"
#include "generate/generate_document.h"
#include "import/import_target.h"
#include "messages/language.h"
#include "shell/dialogs.h"

// Every box the window's commands show, with its words: the fronts only draw them.

ShellQuestion OverwriteQuestion();
// The not-found box; with a folder text, a second line says why it gave no picture.
ShellMessage NotFoundMessage();
ShellMessage NotFoundMessage(const std::string& folder_text, const MissingPictures& missing,
                             Language language);
// The finished box; with warnings, a line below its text says how many there are, and the
// warnings themselves go into its collapsed details, a paragraph each.
ShellMessage FinishedMessage();
ShellMessage FinishedMessage(const FolderDiagnosis& diagnosis, Language language);
// The finished box of a run that wrote a preview page too: its details name the page first.
ShellMessage FinishedMessage(const FolderDiagnosis& diagnosis, const std::string& page_path,
                             Language language);
ShellMessage SaveFailedMessage(const std::string& document_path, const std::string& reason);
ShellMessage ReadFailedMessage(const std::string& file_path, const std::string& reason);
// The error box when an import cannot read its painting: a headline of its own, the painting and
// why. (The read-failed box above speaks of the lip-sync images of a folder.)
ShellMessage PaintingReadFailedMessage(const std::string& painting, const std::string& reason,
                                       Language language);
// The error box of a problem whose made text names its file and says why: a song that cannot be
// sung, a page that cannot be written.
ShellMessage ProblemMessage(const MadeText& problem, Language language);
// The error box when a song comes while PathEdit is empty.
ShellMessage ChooseTargetFirstMessage(Language language);
// For an exception that escaped an event handler; what is its message.
ShellMessage UnexpectedErrorMessage(const std::string& what);

// The box that says how a generate of the folder text went; none when it was declined.
void ShowGenerateOutcome(const GenerateResult& result, const std::string& folder_text,
                         GenerateDialogs& dialogs, Language language);

// The one question before an import replaces anything: the overwrite question, with a line for
// each thing a yes replaces, the parts folder of an earlier import and the document.
ShellQuestion ReimportQuestion(const ImportTarget& target, Language language);

// A question with one more line: the preview page at page_path is replaced too.
ShellQuestion WithPageLine(ShellQuestion question, const std::string& page_path, Language language);

// The error box when an import is refused: the file in the way and why, naming the painting.
ShellMessage ImportRefusedMessage(const std::string& painting, const ImportRefusal& refusal,
                                  Language language);
