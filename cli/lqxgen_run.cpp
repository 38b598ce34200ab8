#include "cli/lqxgen_run.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>

#include "base/folder_text.h"
#include "base/system_reason.h"
#include "cli/cli_options.h"
#include "cli/clip_command.h"
#include "cli/folder_commands.h"
#include "cli/painting_commands.h"
#include "cli/preview_command.h"
#include "cli/song_command.h"
#include "import/import_target.h"
#include "messages/message_catalog.h"

namespace {

// Whatever went to standard output (a document, a report, the help) is only done once it has all
// been taken: a write or the last flush that failed, a full disk or a closed pipe, fails the run.
int CheckedOutput(int status, Language language, std::ostream& out, std::ostream& err) {
  errno = 0;
  out.flush();
  if (out) return status;
  const int error = errno;
  err << "lqxgen: "
      << (error != 0 ? Message(language, "cannot write to standard output: {reason}",
                               {{"reason", RenderMadeText(language, SystemReason(error))}})
                     : Message(language, "cannot write to standard output", {}))
      << "\n";
  return 1;
}

int RunCommandLine(const std::vector<std::string>& args, Language language, std::ostream& out,
                   std::ostream& err, bool err_is_terminal) {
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
  if (options.timeline) return PrintSongTimeline(options, language, out, err) ? 0 : 1;

  // A song is read, and its sound found, before anything is written.
  std::optional<SongForPage> song;
  if (options.song) {
    song = ReadSongForPage(*options.song, options.audio, options.lead_ms);
    if (!song->reading.ok()) {
      ReportSongReading(song->reading, language, err);
      return 1;
    }
    if (!options.quiet) ReportSongReading(song->reading, language, err);
  }
  const SongForPage* sung = song ? &*song : nullptr;
  const bool page = options.preview || (song && !options.clip);
  // After the document, its page or its clip.
  const auto finish = [&](const std::string& document_path) {
    if (options.clip) {
      return WriteClipOf(document_path, options, language, err, *song, err_is_terminal);
    }
    return WritePreviewOf(document_path, options, language, err, sung);
  };

  DiskFolderAccess disk;
  bool all_succeeded = true;
  bool report_printed = false;
  for (const std::string& argument : options.folders) {
    std::string folder_text = RealFolderText(argument);
    bool succeeded;
    const bool painting = NamesPainting(argument);
    if (painting && options.check) {
      std::ostringstream report;
      succeeded = CheckPainting(argument, options, language, report, err);
      if (!report.str().empty()) {
        if (report_printed) out << "\n";
        out << report.str();
        report_printed = true;
      }
    } else if (painting) {
      // The import writes the document beside its parts folder; -o asks for one more copy.
      std::string document_path;
      succeeded = ImportPaintingCommand(argument, options, language, err, document_path);
      if (succeeded && options.output) {
        // Its warnings were said once already.
        CliOptions copy = options;
        copy.quiet = true;
        succeeded =
            GenerateFolder(PartsFolderOf(argument), copy, language, out, err, &document_path);
      }
      if (succeeded && (page || options.clip)) succeeded = finish(document_path);
    } else if (options.check) {
      // Reports are separated by a blank line; a folder that gives none adds no separator.
      std::ostringstream report;
      succeeded = CheckFolder(folder_text, disk, language, report, err);
      if (!report.str().empty()) {
        if (report_printed) out << "\n";
        out << report.str();
        report_printed = true;
      }
    } else if ((page || options.clip) && IsDocumentArgument(argument)) {
      succeeded = finish(argument);
    } else {
      std::string document_path;
      succeeded = GenerateFolder(folder_text, options, language, out, err, &document_path);
      if (succeeded && (page || options.clip)) succeeded = finish(document_path);
    }
    all_succeeded = all_succeeded && succeeded;
  }
  return all_succeeded ? 0 : 1;
}

}  // namespace

int RunLqxgen(const std::vector<std::string>& args, Language language, std::ostream& out,
              std::ostream& err, bool err_is_terminal) {
  return CheckedOutput(RunCommandLine(args, language, out, err, err_is_terminal), language, out,
                       err);
}
