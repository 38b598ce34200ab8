#include "cli/preview_command.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "document/atomic_save.h"
#include "generate/generate_document.h"
#include "messages/message_catalog.h"
#include "preview/preview_page.h"

bool IsDocumentArgument(const std::string& argument) {
  std::error_code ignored;
  return argument.ends_with(".lqx") &&
         std::filesystem::is_regular_file(FileSystemPath(argument), ignored);
}

bool WritePreviewOf(const std::string& document_path, const CliOptions& options, Language language,
                    std::ostream& err) {
  const std::string page_path = PreviewPagePathFor(document_path);
  if (!options.force && DocumentFileExists(page_path)) {
    err << "lqxgen: "
        << Message(language, "{file} exists (use --force to replace it)", {{"file", page_path}})
        << "\n";
    return false;
  }
  std::string document;
  try {
    document = ReadFileContent(document_path);
  } catch (const FileError& error) {
    err << "lqxgen: "
        << Message(
               language, "cannot read {file}: {reason}",
               {{"file", error.path()}, {"reason", RenderMadeText(language, error.made_reason())}})
        << "\n";
    return false;
  }
  std::vector<MadeText> warnings;
  // Without --force a page that appeared meanwhile stays, as one that was there at the start.
  const SaveResult saved = SaveFileAtomically(
      page_path,
      [&](const ByteSink& write) {
        warnings = WritePreviewPage(document, options.embed, ReadPicturesBeside(document_path),
                                    language, write);
      },
      options.force ? ReplaceCheck{} : ReplaceCheck{[] { return false; }});
  if (saved.kept_existing) {
    err << "lqxgen: "
        << Message(language, "{file} exists (use --force to replace it)", {{"file", page_path}})
        << "\n";
    return false;
  }
  if (!saved.saved) {
    err << "lqxgen: "
        << Message(language, "cannot save {file}: {reason}",
                   {{"file", saved.path}, {"reason", RenderMadeText(language, saved.reason)}})
        << "\n";
    return false;
  }
  if (!options.quiet) {
    for (const MadeText& warning : warnings) {
      err << "lqxgen: "
          << Message(language, "warning: {where}: {warning}",
                     {{"where", page_path}, {"warning", RenderMadeText(language, warning)}})
          << "\n";
    }
  }
  return true;
}
