#pragma once

#include <string>
#include <vector>

#include "catalog/missing_pictures.h"
#include "generate/generate_document.h"
#include "messages/language.h"
#include "messages/user_language.h"

// The generate command without a toolkit: each front end answers the question and shows the boxes
// through GenerateDialogs, and takes every word from here.

enum class MessageIcon { kNone, kQuestion, kError };

// An OK-only message box.
struct ShellMessage {
  std::string caption;
  std::string text;
  MessageIcon icon = MessageIcon::kNone;
  // Shown collapsed below the text, where the box offers it (empty: nothing to offer).
  std::string details;

  bool operator==(const ShellMessage&) const = default;
};

// A question with a question-mark icon and two buttons: yes_button is the default button,
// no_button the one that Escape and the close box choose.
struct ShellQuestion {
  std::string caption;
  std::string text;
  std::string yes_button;
  std::string no_button;

  bool operator==(const ShellQuestion&) const = default;
};

class GenerateDialogs {
 public:
  virtual ~GenerateDialogs() = default;

  // Asks modally; true only when the user chose yes_button.
  virtual bool AskYesNo(const ShellQuestion& question) = 0;

  // Shows the box modally until the user closes it.
  virtual void ShowMessage(const ShellMessage& message) = 0;
};

ShellQuestion OverwriteQuestion();
// The not-found box; with a folder text, a second line says why it gave no picture.
ShellMessage NotFoundMessage();
ShellMessage NotFoundMessage(const std::string& folder_text, const MissingPictures& missing,
                             Language language);
// The finished box; with warnings, a line below its text says how many there are, and the
// warnings themselves go into its collapsed details, a paragraph each.
ShellMessage FinishedMessage();
ShellMessage FinishedMessage(const FolderDiagnosis& diagnosis, Language language);
ShellMessage SaveFailedMessage(const std::string& document_path, const std::string& reason);
ShellMessage ReadFailedMessage(const std::string& file_path, const std::string& reason);
// For an exception that escaped an event handler; what is its message.
ShellMessage UnexpectedErrorMessage(const std::string& what);

// The box that says how a generate of the folder text went; none when it was declined.
void ShowGenerateOutcome(const GenerateResult& result, const std::string& folder_text,
                         GenerateDialogs& dialogs, Language language);

// The generate command for the folder text of the window: asks before an existing document is
// replaced, scans the folder into a catalogue, writes the document beside the folder and says
// how it went. Errors of the scan and the save become message boxes; anything else propagates.
// The result carries the catalogue for the window to keep (GenerateSession).
// A text that names a layered painting is imported into its parts folder first (ExecuteImport).
// The text is taken as typed (PathTextAsTyped: quotes of a pasted path come off). The added lines
// are in language.
GenerateResult ExecuteGenerate(const std::string& typed_text, GenerateDialogs& dialogs,
                               Language language = UserLanguage());
