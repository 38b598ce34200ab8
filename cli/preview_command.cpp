#include "cli/preview_command.h"

#include <filesystem>
#include <system_error>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "document/atomic_save.h"
#include "generate/generate_document.h"
#include "preview/preview_page.h"

bool IsDocumentArgument(const std::string& argument) {
  std::error_code ignored;
  return argument.ends_with(".lqx") &&
         std::filesystem::is_regular_file(FileSystemPath(argument), ignored);
}

bool WritePreviewOf(const std::string& document_path, const CliOptions& options,
                    std::ostream& err) {
  const std::string page_path = PreviewPagePathFor(document_path);
  if (!options.force && DocumentFileExists(page_path)) {
    err << "lqxgen: " << page_path << " exists (use --force to replace it)\n";
    return false;
  }
  std::string document;
  try {
    document = ReadFileContent(document_path);
  } catch (const FileError& error) {
    err << "lqxgen: cannot read " << error.path() << ": " << error.reason() << "\n";
    return false;
  }
  const PreviewPage page =
      MakePreviewPage(document, options.embed, ReadPicturesBeside(document_path));
  // Without --force a page that appeared meanwhile stays, as one that was there at the start.
  const SaveResult saved = SaveFileAtomically(
      page_path, page.html, options.force ? ReplaceCheck{} : ReplaceCheck{[] { return false; }});
  if (saved.kept_existing) {
    err << "lqxgen: " << page_path << " exists (use --force to replace it)\n";
    return false;
  }
  if (!saved.saved) {
    err << "lqxgen: cannot save " << saved.path << ": " << saved.reason << "\n";
    return false;
  }
  if (!options.quiet) {
    for (const std::string& warning : page.warnings) {
      err << "lqxgen: warning: " << page_path << ": " << warning << "\n";
    }
  }
  return true;
}
