#include "generate/generate_document.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "base/file_error.h"
#include "base/folder_text.h"
#include "base/platform_file.h"
#include "document/config_document.h"

namespace {

GenerateResult Failed(GenerateOutcome outcome, GenerateResult result, std::string path,
                      std::string reason) {
  result.outcome = outcome;
  result.failed_path = std::move(path);
  result.reason = std::move(reason);
  return result;
}

// Writes into a sink instead of a file; a sink that stops taking, or a document that does not
// fit into memory, is a failed save like a full disk.
SaveResult WriteIntoSink(const TPartCatalog& catalog, const ByteSink& sink,
                         const std::string& where) {
  try {
    if (WriteConfigDocument(catalog, sink)) return {true, where, ""};
    return {false, where, "the output took no more"};
  } catch (const std::bad_alloc&) {
    return {false, where, std::strerror(ENOMEM)};
  } catch (const std::length_error& error) {
    return {false, where, error.what()};
  }
}

}  // namespace

std::string DocumentPathOf(const std::string& folder_text, const DocumentTarget& target) {
  return target.path.empty() ? DocumentPathFor(folder_text) : target.path;
}

bool DocumentFileExists(const std::string& document_path) {
  std::error_code ignored;
  const auto status = std::filesystem::status(FileSystemPath(document_path), ignored);
  return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

GenerateResult GenerateDocument(TPartCatalog& catalog, const std::string& typed_folder_text,
                                const DocumentTarget& target, const ReplaceQuestion& may_replace,
                                PartFolderAccess& access) {
  // The document goes beside the folder under its real name, whatever separators or dots the
  // text ends in.
  const std::string folder_text = RealFolderText(typed_folder_text);
  GenerateResult result;
  result.document_path = DocumentPathOf(folder_text, target);
  // An empty text names no folder, so nothing would be written: no reason to ask about a ".lqx"
  // that happens to lie in the current directory.
  if (folder_text.empty()) return result;
  if (target.sink == nullptr && DocumentFileExists(result.document_path) &&
      !may_replace(result.document_path)) {
    result.outcome = GenerateOutcome::kCancelled;
    return result;
  }

  ScannedFolder scanned;
  try {
    scanned = ScanFolder(folder_text, access);
  } catch (const FileError& error) {
    return Failed(GenerateOutcome::kReadFailed, std::move(result), error.path(), error.reason());
  }
  if (scanned.names.empty()) return result;
  if (const auto& failure = scanned.failure) {
    return Failed(GenerateOutcome::kReadFailed, std::move(result), failure->path(),
                  failure->reason());
  }
  result.diagnosis = DiagnoseFolder(scanned, access, SizeCheck::kFixedLayers);
  catalog = std::move(scanned.catalog);

  const SaveResult saved = target.sink != nullptr
                               ? WriteIntoSink(catalog, *target.sink, result.document_path)
                               : WriteConfigDocument(catalog, result.document_path);
  if (!saved.saved) {
    return Failed(GenerateOutcome::kSaveFailed, std::move(result),
                  saved.path.empty() ? result.document_path : saved.path, saved.reason);
  }
  result.outcome = GenerateOutcome::kFinished;
  return result;
}

GenerateResult GenerateDocument(TPartCatalog& catalog, const std::string& folder_text,
                                const DocumentTarget& target, const ReplaceQuestion& may_replace) {
  DiskFolderAccess disk;
  return GenerateDocument(catalog, folder_text, target, may_replace, disk);
}
