/*
 * Backs the preview command: it tells a document argument from a folder, and turns
 * WritePreviewPageFile's result into err lines and a yes or no.
 */
#include "cli/preview_command.h"

#include <filesystem>
#include <system_error>

#include "base/platform_file.h"
#include "messages/message_catalog.h"

bool IsDocumentArgument(const std::string& argument) {
  // A missing or unreadable path makes is_regular_file false through the error code instead of
  // throwing.
  std::error_code ignored;
  return argument.ends_with(".lqx") &&
         std::filesystem::is_regular_file(FileSystemPath(argument), ignored);
}

bool WritePreviewOf(const std::string& document_path, const CliOptions& options, Language language,
                    std::ostream& err, const SongForPage* song) {
  const PreviewPageWrite page =
      WritePreviewPageFile(document_path, song, options.embed, options.force, language);
  // Checked before written, so a page kept because --force was absent gets the --force hint rather
  // than a problem text.
  if (page.exists) {
    err << "lqxgen: "
        << Message(language, "{file} exists (use --force to replace it)",
                   {{"file", page.page_path}})
        << "\n";
    return false;
  }
  if (!page.written) {
    err << "lqxgen: " << RenderMadeText(language, page.problem) << "\n";
    return false;
  }
  if (!options.quiet) {
    for (const MadeText& warning : page.warnings) {
      err << "lqxgen: "
          << Message(language, "warning: {where}: {warning}",
                     {{"where", page.page_path}, {"warning", RenderMadeText(language, warning)}})
          << "\n";
    }
  }
  return true;
}
