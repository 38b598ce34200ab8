#include "generate/generate_document.h"

#include <filesystem>
#include <future>
#include <optional>
#include <system_error>

#include "base/folder_text.h"
#include "base/platform_file.h"
#include "diagnosis/warning_texts.h"
#include "document/config_document.h"

namespace {

GenerateResult Failed(GenerateOutcome outcome, GenerateResult result, std::string path,
                      MadeText reason) {
  result.outcome = outcome;
  result.failed_path = std::move(path);
  result.reason = std::move(reason);
  return result;
}

// The document's image paths ("chara/base.png") are relative to the folder that holds the
// document, and they name the pictures from the character folder's parent: written anywhere
// else, the document points a player at pictures that are not there.
std::optional<std::string> ElsewhereWarning(const std::string& folder_text,
                                            const std::string& document_path,
                                            const std::string& title, Language language) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path folder = fs::absolute(FileSystemPath(folder_text), error).lexically_normal();
  if (error) return std::nullopt;
  if (!folder.has_filename()) folder = folder.parent_path();  // "chara/" after normalising
  const fs::path pictures_base = folder.parent_path();
  const fs::path document_folder =
      fs::absolute(FileSystemPath(document_path), error).lexically_normal().parent_path();
  if (error || document_folder == pictures_base) return std::nullopt;
  // Another spelling of the same folder (letter case on Windows, a link) is no other folder.
  if (fs::equivalent(document_folder, pictures_base, error)) return std::nullopt;
  return MessageText(MessageId::kDocumentElsewhere, language,
                     {{"folder", Utf8OfPath(document_folder)},
                      {"title", title},
                      {"parent", Utf8OfPath(pictures_base)}});
}

}  // namespace

std::string DocumentPathOf(const std::string& folder_text, const DocumentTarget& target) {
  return target.path.empty() ? folder_text + ".lqx" : target.path;
}

bool DocumentFileExists(const std::string& document_path) {
  std::error_code ignored;
  const auto status = std::filesystem::status(FileSystemPath(document_path), ignored);
  return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

GenerateResult GenerateDocument(const std::string& typed_folder_text, const DocumentTarget& target,
                                const ReplaceQuestion& may_replace, PartFolderAccess& access,
                                Language language) {
  // The document goes beside the folder under its real name, whatever separators or dots the
  // text ends in.
  const std::string folder_text = RealFolderText(typed_folder_text);
  GenerateResult result;
  result.document_path = DocumentPathOf(folder_text, target);
  // An empty text names no folder, so nothing would be written: no reason to ask about a ".lqx"
  // that happens to lie in the current directory.
  if (folder_text.empty()) return result;
  // Leftovers of a killed save go even when this run writes nothing.
  if (target.sink == nullptr) RemoveStaleTemporaryFiles(result.document_path);
  const bool existed = target.sink == nullptr && DocumentFileExists(result.document_path);
  if (existed && !may_replace(result.document_path)) {
    result.outcome = GenerateOutcome::kCancelled;
    return result;
  }
  // A document that appears while this one is written gets the same question at the end.
  const ReplaceCheck replace_appeared = [&may_replace, &result] {
    return may_replace(result.document_path);
  };

  ScannedFolder scanned = ScanPartFolder(folder_text, access);
  if (const auto& failure = scanned.failure) {
    return Failed(GenerateOutcome::kReadFailed, std::move(result), failure->path(),
                  failure->made_reason());
  }
  if (scanned.names.empty()) return result;
  // The diagnosis reads the scan and the folder's pictures, the writer only the catalogue, so the
  // diagnosis runs beside the writing: on a second processor it costs no time of its own.
  std::future<FolderDiagnosis> diagnosis = std::async(
      std::launch::async,
      [&scanned, &access, language] { return DiagnoseFolder(scanned, access, language); });
  const SaveResult saved =
      target.sink != nullptr
          ? WriteConfigDocument(scanned.catalog, *target.sink, result.document_path)
          : WriteConfigDocument(scanned.catalog, result.document_path,
                                existed ? ReplaceCheck{} : replace_appeared);
  result.diagnosis = diagnosis.get();
  const TPartCatalog& catalog = result.catalog.emplace(std::move(scanned.catalog));
  if (saved.kept_existing) {
    result.outcome = GenerateOutcome::kCancelled;
    return result;
  }
  if (!saved.saved) {
    // Read before result is moved: the order in which arguments are made is unspecified.
    std::string failed_path = saved.path.empty() ? result.document_path : saved.path;
    return Failed(GenerateOutcome::kSaveFailed, std::move(result), std::move(failed_path),
                  saved.reason);
  }
  if (target.sink == nullptr && !target.path.empty()) {
    if (auto warning =
            ElsewhereWarning(folder_text, result.document_path, catalog.Title, language)) {
      result.diagnosis.warnings.push_back(std::move(*warning));
    }
  }
  result.outcome = GenerateOutcome::kFinished;
  return result;
}

GenerateResult GenerateDocument(const std::string& folder_text, const DocumentTarget& target,
                                const ReplaceQuestion& may_replace, Language language) {
  DiskFolderAccess disk;
  return GenerateDocument(folder_text, target, may_replace, disk, language);
}
