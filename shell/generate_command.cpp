#include "shell/generate_command.h"

#include "import/import_target.h"
#include "shell/import_command.h"

GenerateResult ExecuteGenerate(const std::string& folder_text, GenerateDialogs& dialogs,
                               Language language) {
  if (NamesPainting(folder_text)) return ExecuteImport(folder_text, dialogs, language);
  GenerateResult result = GenerateDocument(
      folder_text, DocumentTarget{},
      [&dialogs](const std::string&) { return dialogs.AskYesNo(OverwriteQuestion()); }, language);
  ShowGenerateOutcome(result, folder_text, dialogs, language);
  return result;
}
