#include "cli/folder_commands.h"

#include <filesystem>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "catalog/part_catalog.h"
#include "cli/check_report.h"
#include "cli/folder_facts.h"
#include "document/config_document.h"

namespace {

// Names are UTF-8 inside the program; a char8_t path keeps them so on every platform.
bool IsExistingFile(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(FileSystemPath(path), ignored);
}

void ReportNoImages(const std::string& folder_text, std::ostream& err) {
  err << "lqxgen: no PNG images found in " << folder_text << "\n";
}

void ReportUnreadable(const FileError& error, std::ostream& err) {
  err << "lqxgen: cannot read " << error.path() << ": " << error.reason() << "\n";
}

}  // namespace

bool GenerateFolder(const std::string& folder_text, const CliOptions& options, std::ostream& out,
                    std::ostream& err) {
  const bool to_standard_output = options.output == "-";
  const std::string document_path = options.output.value_or(DocumentPathFor(folder_text));
  // Asked before the scan, as the window asks its overwrite question first. A directory of that
  // name is no document: the save below reports why it cannot write there.
  if (!to_standard_output && !options.force && IsExistingFile(document_path)) {
    err << "lqxgen: " << document_path << " exists (use --force to replace it)\n";
    return false;
  }

  TPartCatalog catalog;  // one per folder: nothing carries over from the folder before
  try {
    if (!ScanPartFolder(catalog, folder_text)) {
      ReportNoImages(folder_text, err);
      return false;
    }
  } catch (const FileError& error) {
    ReportUnreadable(error, err);
    return false;
  }

  if (to_standard_output) {
    out << BuildConfigDocument(catalog);
    out.flush();
    if (!out) {
      err << "lqxgen: cannot write the document of " << folder_text << " to standard output\n";
      return false;
    }
    return true;
  }
  const SaveResult result = WriteConfigDocument(catalog, document_path);
  if (!result.saved) {
    err << "lqxgen: cannot save " << result.path << ": " << result.reason << "\n";
    return false;
  }
  return true;
}

bool CheckFolder(const std::string& folder_text, PartFolderAccess& access, std::ostream& out,
                 std::ostream& err) {
  FolderFacts facts;
  try {
    facts = GatherFolderFacts(folder_text, access);
  } catch (const FileError& error) {
    ReportUnreadable(error, err);
    return false;
  }
  if (facts.names.empty()) {
    ReportNoImages(folder_text, err);
    return false;
  }
  const CheckReport report = BuildCheckReport(facts);
  out << report.text;
  return report.warning_count == 0;
}
