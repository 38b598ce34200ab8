#pragma once

#include <string>
#include <vector>

#include "generate/generate_document.h"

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
ShellMessage NotFoundMessage();
// The finished box; a folder's warnings go into its collapsed details, one line each, so that the
// box itself stays as it always is.
ShellMessage FinishedMessage(const std::vector<std::string>& warnings = {});
ShellMessage SaveFailedMessage(const std::string& document_path, const std::string& reason);
ShellMessage ReadFailedMessage(const std::string& file_path, const std::string& reason);
// For an exception that escaped an event handler; what is its message.
ShellMessage UnexpectedErrorMessage(const std::string& what);

// The generate command for the folder text of the window: asks before an existing document is
// replaced, scans the folder into a catalogue, writes the document beside the folder and says
// how it went. Errors of the scan and the save become message boxes; anything else propagates.
// The result carries the catalogue for the window to keep (GenerateSession).
GenerateResult ExecuteGenerate(const std::string& folder_text, GenerateDialogs& dialogs);
