/*
 * Runs the generate command. The typed text loses the quotes of a pasted path, and a layered
 * painting is handed to ExecuteImport. Anything else is generated into a document beside the
 * folder, with the overwrite question asked through dialogs. Stopped builds the result of a run
 * that ended early.
 */
#include "shell/generate_command.h"

#include <utility>

#include "import/import_target.h"
#include "shell/folder_of_item.h"
#include "shell/import_command.h"

GenerateResult ExecuteGenerate(const std::string& typed_text, GenerateDialogs& dialogs,
                               Language language, bool show_finished) {
  const std::string folder_text = PathTextAsTyped(typed_text);
  if (NamesPainting(folder_text)) {
    return ExecuteImport(folder_text, dialogs, language, show_finished);
  }
  GenerateResult result = GenerateDocument(
      folder_text, DocumentTarget{},
      [&dialogs](const std::string&) { return dialogs.AskYesNo(OverwriteQuestion()); }, language);
  // Without show_finished, only the finished box is held back; not-found, cancelled and failure
  // outcomes are still shown here.
  if (show_finished || result.outcome != GenerateOutcome::kFinished) {
    ShowGenerateOutcome(result, folder_text, dialogs, language);
  }
  return result;
}

GenerateResult Stopped(GenerateOutcome outcome, std::string failed_path, MadeText reason) {
  GenerateResult result;
  result.outcome = outcome;
  result.failed_path = std::move(failed_path);
  result.reason = std::move(reason);
  return result;
}
