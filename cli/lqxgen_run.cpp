#include "cli/lqxgen_run.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "base/folder_text.h"
#include "base/platform_file.h"
#include "cli/cli_options.h"
#include "cli/folder_commands.h"
#include "cli/painting_commands.h"
#include "cli/preview_command.h"
#include "import/parts_folder_writer.h"

namespace {

// A folder named like a painting ("old.psd/") is still a folder.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(FileSystemPath(path), error);
}

}  // namespace

int RunLqxgen(const std::vector<std::string>& args, Language language, std::ostream& out,
              std::ostream& err) {
  const ParsedCommandLine parsed = ParseCliOptions(args, language);
  if (!parsed.usage_error.empty()) {
    err << "lqxgen: " << parsed.usage_error << "\n";
    return 2;
  }
  const CliOptions& options = parsed.options;
  if (options.action == CliOptions::Action::kHelp) {
    out << CliHelpText(language);
    return 0;
  }
  if (options.action == CliOptions::Action::kVersion) {
    out << "lqxgen " << LQX_VERSION << "\n";
    return 0;
  }

  DiskFolderAccess disk;
  bool all_succeeded = true;
  bool report_printed = false;
  for (const std::string& argument : options.folders) {
    std::string folder_text = RealFolderText(argument);
    bool succeeded;
    const bool painting = IsLayeredFileName(argument) && !IsFolder(argument);
    if (painting && options.check) {
      std::ostringstream report;
      succeeded = CheckPainting(argument, language, report, err);
      if (!report.str().empty()) {
        if (report_printed) out << "\n";
        out << report.str();
        report_printed = true;
      }
    } else if (painting && !ImportPainting(argument, options, language, err, folder_text)) {
      succeeded = false;
    } else if (options.check) {
      // Reports are separated by a blank line; a folder that gives none adds no separator.
      std::ostringstream report;
      succeeded = CheckFolder(folder_text, disk, language, report, err);
      if (!report.str().empty()) {
        if (report_printed) out << "\n";
        out << report.str();
        report_printed = true;
      }
    } else if (options.preview && !painting && IsDocumentArgument(argument)) {
      succeeded = WritePreviewOf(argument, options, language, err);
    } else {
      std::string document_path;
      succeeded = GenerateFolder(folder_text, options, language, out, err, &document_path);
      if (succeeded && options.preview) {
        succeeded = WritePreviewOf(document_path, options, language, err);
      }
    }
    all_succeeded = all_succeeded && succeeded;
  }
  return all_succeeded ? 0 : 1;
}
