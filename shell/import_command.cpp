/*
 * Runs the painting import and turns each way it can stop into one box and a stopped result. An
 * import that reaches its document hands over to the generate command's boxes, with the import's
 * warnings placed before the folder's own.
 */
#include "shell/import_command.h"

#include <map>
#include <utility>
#include <vector>

#include "import/painting_import.h"
#include "messages/message_catalog.h"
#include "shell/boxes.h"
#include "shell/generate_command.h"

namespace {

// The import's warnings before the folder's, the folder's counted pictures moved with their
// warnings.
void PutImportWarningsFirst(std::vector<std::string> import_warnings, FolderDiagnosis& diagnosis) {
  // counted_files is keyed by a warning's index in diagnosis.warnings, so prepending shifts every
  // key by the number of import warnings: with two import warnings, key 0 becomes 2.
  std::map<size_t, std::string> counted;
  for (auto& [index, files] : diagnosis.counted_files) {
    counted.emplace(index + import_warnings.size(), std::move(files));
  }
  diagnosis.counted_files = std::move(counted);
  import_warnings.insert(import_warnings.end(), diagnosis.warnings.begin(),
                         diagnosis.warnings.end());
  diagnosis.warnings = std::move(import_warnings);
  // The import's lines come first now: the lines no longer line up with the folder's messages.
  diagnosis.warning_ids.clear();
}

}  // namespace

GenerateResult ExecuteImport(const std::string& painting, GenerateDialogs& dialogs,
                             Language language, bool show_finished) {
  ImportResult imported = ImportPainting(
      painting,
      [&dialogs, language](const ImportTarget& target) {
        return dialogs.AskYesNo(ReimportQuestion(target, language));
      },
      language);
  switch (imported.outcome) {
    case ImportResult::Outcome::kReadFailed:
      dialogs.ShowMessage(PaintingReadFailedMessage(
          imported.failed_path, RenderMadeText(language, imported.reason), language));
      return Stopped(GenerateOutcome::kReadFailed, imported.failed_path, imported.reason);
    case ImportResult::Outcome::kRefused:
      dialogs.ShowMessage(ImportRefusedMessage(painting, imported.refusal, language));
      // A refusal is reported with the save-failure outcome, naming the refused path.
      return Stopped(GenerateOutcome::kSaveFailed, imported.refusal.path);
    case ImportResult::Outcome::kCancelled:
      return Stopped(GenerateOutcome::kCancelled);
    case ImportResult::Outcome::kSaveFailed:
      dialogs.ShowMessage(
          SaveFailedMessage(imported.failed_path, RenderMadeText(language, imported.reason)));
      return Stopped(GenerateOutcome::kSaveFailed, imported.failed_path, imported.reason);
    case ImportResult::Outcome::kNotGenerated:
    case ImportResult::Outcome::kImported:
      break;
  }
  GenerateResult result = std::move(imported.document);
  // Warnings are merged only for a finished document; any other outcome keeps the diagnosis as the
  // folder gave it.
  if (result.outcome == GenerateOutcome::kFinished) {
    PutImportWarningsFirst(std::move(imported.warnings), result.diagnosis);
  }
  // A box for an outcome other than finished is always shown here; only the finished box may be
  // left to the caller.
  if (show_finished || result.outcome != GenerateOutcome::kFinished) {
    ShowGenerateOutcome(result, imported.folder, dialogs, language);
  }
  return result;
}
