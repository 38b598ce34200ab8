/*
 * Builds the texts of the boxes a generate run shows, and runs the run itself. ExecuteGenerate
 * asks before overwriting an existing document, scans the folder into the catalogue, writes the
 * document and reports a single outcome through the GenerateDialogs it is given. File errors
 * thrown while reading or writing become boxes that name the path and the reason, instead of
 * escaping to the caller.
 */
#include "app/generate_command.h"

#include <filesystem>
#include <system_error>

#include "app/shell_texts.h"
#include "base/file_error.h"
#include "base/platform_file.h"
#include "document/config_document.h"

namespace {

using namespace shell_texts;

// Error boxes put headline, path and reason on three lines; for a save failure the second line is
// the path, such as /x/chara.lqx, and the third the reason, such as Is a directory.
ShellMessage ErrorMessage(const char* headline, const std::string& path,
                          const std::string& reason) {
  return {kAppTitle, std::string(headline) + "\n" + path + "\n" + reason, MessageIcon::kError};
}

}  // namespace

ShellQuestion OverwriteQuestion() {
  return {kConfirmCaption, kOverwriteQuestion, kYesButton, kNoButton};
}

ShellMessage NotFoundMessage() { return {kAppTitle, kNotFound, MessageIcon::kNone}; }

ShellMessage FinishedMessage() { return {"", kFinished, MessageIcon::kNone}; }

ShellMessage SaveFailedMessage(const std::string& document_path, const std::string& reason) {
  return ErrorMessage(kSaveFailed, document_path, reason);
}

ShellMessage ReadFailedMessage(const std::string& file_path, const std::string& reason) {
  return ErrorMessage(kReadFailed, file_path, reason);
}

ShellMessage UnexpectedErrorMessage(const std::string& what) {
  return {kAppTitle, what, MessageIcon::kError};
}

bool DocumentFileExists(const std::string& document_path) {
  // The error is ignored: a failed status counts as no file, so no overwrite question is asked.
  std::error_code ignored;
  const auto status = std::filesystem::status(FileSystemPath(document_path), ignored);
  return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

GenerateOutcome ExecuteGenerate(TPartCatalog& catalog, const std::string& folder_text,
                                GenerateDialogs& dialogs) {
  const std::string document_path = DocumentPathFor(folder_text);
  // An empty text names no folder, so nothing would be written: no reason to ask about a ".lqx"
  // that happens to lie in the current directory.
  if (!folder_text.empty() && DocumentFileExists(document_path) &&
      !dialogs.AskYesNo(OverwriteQuestion())) {
    return GenerateOutcome::kCancelled;
  }

  try {
    // The scan fills catalog in place; false leads to the not-found box, and nothing is written.
    if (!ScanPartFolder(catalog, folder_text)) {
      dialogs.ShowMessage(NotFoundMessage());
      return GenerateOutcome::kNotFound;
    }
  } catch (const FileError& error) {
    dialogs.ShowMessage(ReadFailedMessage(error.path(), error.reason()));
    return GenerateOutcome::kReadFailed;
  }

  SaveResult result;
  try {
    result = WriteConfigDocument(catalog, document_path);
  } catch (const FileError& error) {
    // A thrown write error is folded into the same result as a reported failure, so one box covers
    // both cases.
    result = {false, error.path(), error.reason()};
  }
  if (!result.saved) {
    dialogs.ShowMessage(
        SaveFailedMessage(result.path.empty() ? document_path : result.path, result.reason));
    return GenerateOutcome::kSaveFailed;
  }
  dialogs.ShowMessage(FinishedMessage());
  return GenerateOutcome::kFinished;
}
