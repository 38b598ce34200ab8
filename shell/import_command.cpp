#include "shell/import_command.h"

#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "base/file_error.h"
#include "base/folder_text.h"
#include "base/platform_file.h"
#include "diagnosis/shown_name.h"
#include "import/import_plan.h"
#include "import/import_warning_texts.h"
#include "messages/message_catalog.h"
#include "shell/shell_texts.h"

namespace {

using namespace shell_texts;

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(FileSystemPath(path), error);
}

// The import's warnings before the folder's, the folder's counted pictures moved with their
// warnings.
void PutImportWarningsFirst(std::vector<std::string> import_warnings, FolderDiagnosis& diagnosis) {
  std::map<size_t, std::string> counted;
  for (auto& [index, files] : diagnosis.counted_files) {
    counted.emplace(index + import_warnings.size(), std::move(files));
  }
  diagnosis.counted_files = std::move(counted);
  import_warnings.insert(import_warnings.end(), diagnosis.warnings.begin(),
                         diagnosis.warnings.end());
  diagnosis.warnings = std::move(import_warnings);
}

GenerateResult Stopped(GenerateOutcome outcome, std::string failed_path = {},
                       std::string reason = {}) {
  GenerateResult result;
  result.outcome = outcome;
  result.failed_path = std::move(failed_path);
  result.reason = std::move(reason);
  return result;
}

}  // namespace

bool NamesPainting(const std::string& text) {
  std::error_code error;
  return IsLayeredFileName(text) && !std::filesystem::is_directory(FileSystemPath(text), error);
}

ShellQuestion ReimportQuestion(const std::string& folder, const std::string& document_path,
                               bool document_exists, Language language) {
  ShellQuestion question = OverwriteQuestion();
  question.text +=
      "\n" + Message(language, "{folder}: the pictures of the earlier import are replaced",
                     {{"folder", folder}});
  if (document_exists) {
    question.text += "\n" + Message(language, "{document}: the document is replaced",
                                    {{"document", document_path}});
  }
  return question;
}

ShellMessage ImportRefusedMessage(const std::string& painting, const PartsFolderRefusal& refusal,
                                  Language language) {
  const std::string reason =
      refusal.kind == PartsFolderRefusal::Kind::kForeignFile
          ? Message(language,
                    "{file} was not written by an import: move it away to import {painting} "
                    "into its folder",
                    {{"file", ShownName(refusal.path)}, {"painting", ShownName(painting)}})
          : Message(language, "{folder} is not a folder: move it away to import {painting}",
                    {{"folder", ShownName(refusal.path)}, {"painting", ShownName(painting)}});
  return {kAppTitle, std::string(kSaveFailed) + "\n" + ShownName(refusal.path) + "\n" + reason,
          MessageIcon::kError, ""};
}

GenerateResult ExecuteImport(const std::string& painting, GenerateDialogs& dialogs,
                             Language language) {
  std::optional<LayeredFile> file;
  try {
    file = ReadPaintingToImport(painting);
  } catch (const FileError& error) {
    dialogs.ShowMessage(
        ReadFailedMessage(error.path(), TranslateMadeText(language, error.reason())));
    return Stopped(GenerateOutcome::kReadFailed, error.path(), error.reason());
  }

  const std::string folder = RealFolderText(PartsFolderOf(painting));
  const std::string document_path = DocumentPathOf(folder, DocumentTarget{});
  const ImportPlan plan = PlanImport(*file);
  const bool folder_exists = Exists(folder);
  bool document_agreed = false;
  try {
    // Refused before the question: a yes could not be carried out.
    if (const PartsFolderRefusal refusal = CheckPartsFolder(folder);
        refusal.kind != PartsFolderRefusal::Kind::kNone) {
      dialogs.ShowMessage(ImportRefusedMessage(painting, refusal, language));
      return Stopped(GenerateOutcome::kSaveFailed, refusal.path);
    }
    const bool document_exists = DocumentFileExists(document_path);
    if (folder_exists || document_exists) {
      const ShellQuestion question =
          folder_exists ? ReimportQuestion(folder, document_path, document_exists, language)
                        : OverwriteQuestion();
      if (!dialogs.AskYesNo(question)) return Stopped(GenerateOutcome::kCancelled);
      document_agreed = document_exists;
    }
    // Only a folder the user agreed to replace is replaced; one that came since is refused.
    if (const PartsFolderRefusal refusal = WritePartsFolder(*file, plan, folder, folder_exists);
        refusal.kind != PartsFolderRefusal::Kind::kNone) {
      dialogs.ShowMessage(ImportRefusedMessage(painting, refusal, language));
      return Stopped(GenerateOutcome::kSaveFailed, refusal.path);
    }
  } catch (const FileError& error) {
    dialogs.ShowMessage(
        SaveFailedMessage(error.path(), TranslateMadeText(language, error.reason())));
    return Stopped(GenerateOutcome::kSaveFailed, error.path(), error.reason());
  }

  // The one question has covered the document; a document that came since is asked about.
  GenerateResult result = GenerateDocument(
      folder, DocumentTarget{},
      [&dialogs, document_agreed](const std::string&) {
        return document_agreed || dialogs.AskYesNo(OverwriteQuestion());
      },
      language);
  if (result.outcome == GenerateOutcome::kFinished) {
    PutImportWarningsFirst(ImportWarningTexts(*file, plan, language), result.diagnosis);
  }
  ShowGenerateOutcome(result, folder, dialogs, language);
  return result;
}
