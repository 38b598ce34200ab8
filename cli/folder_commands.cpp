/*
 * Runs the per-folder commands. GenerateFolder writes one folder's document to its default place,
 * a given path or standard output, then hands the result to ReportGenerateResult.
 * ReportGenerateResult turns each outcome into "lqxgen: ..." lines on err and a success flag.
 * CheckFolder scans and diagnoses a folder without writing anything and prints the check report to
 * out. Both explain a folder with no pictures through ReportNoImages, which asks WhyNoPictures for
 * the reason.
 */
#include "cli/folder_commands.h"

#include "base/file_error.h"
#include "base/file_failure_text.h"
#include "catalog/missing_pictures.h"
#include "catalog/part_catalog.h"
#include "cli/check_report.h"
#include "diagnosis/folder_diagnosis.h"
#include "diagnosis/not_a_file_text.h"
#include "diagnosis/shown_name.h"
#include "generate/generate_document.h"
#include "messages/message_catalog.h"

namespace {

// Why a folder gave no PNG picture, one line each: the first entries named like pictures that
// are no files say what they are instead.
void ReportNoImages(const std::string& folder_text, Language language, std::ostream& err) {
  // The folder is examined again here to tell a missing path, a non-folder and a folder with no
  // PNG apart.
  const MissingPictures missing = WhyNoPictures(folder_text);
  const std::string folder = ShownName(folder_text);
  switch (missing.kind) {
    case MissingPictures::Kind::kNoSuchFolder:
      err << "lqxgen: " << Message(language, "no such folder: {folder}", {{"folder", folder}})
          << "\n";
      return;
    case MissingPictures::Kind::kNotAFolder:
      err << "lqxgen: " << Message(language, "not a folder: {folder}", {{"folder", folder}})
          << "\n";
      return;
    case MissingPictures::Kind::kNoPictures:
      err << "lqxgen: "
          << Message(language, "no PNG images found in {folder}", {{"folder", folder}}) << "\n";
      // These follow the main line and name entries that look like pictures but are not files.
      for (const std::string& line : NotAFileLines(missing.not_files, language)) {
        err << "lqxgen: " << line << "\n";
      }
      // A subfolder holding pictures is pointed out, since only the named folder itself is read.
      if (!missing.subfolder_with_pictures.empty()) {
        err << "lqxgen: "
            << Message(
                   language,
                   "{subfolder} holds PNG images, but only the folder itself is read: name that "
                   "folder",
                   {{"subfolder", ShownName(missing.subfolder_with_pictures)}})
            << "\n";
      }
      return;
  }
}

}  // namespace

bool GenerateFolder(const std::string& folder_text, const CliOptions& options, Language language,
                    std::ostream& out, std::ostream& err, std::string* document_path) {
  // Comparing the optional with "-" is false when no -o was given.
  const bool to_standard_output = options.output == "-";
  // The sink answers with the stream's state after each piece, so a failing out is visible to the
  // generator.
  const ByteSink standard_output = [&out](std::string_view piece) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    return static_cast<bool>(out);
  };
  DocumentTarget target;
  if (to_standard_output) {
    // The sink points at a local lambda and is used only during the GenerateDocument call below.
    target.sink = &standard_output;
  } else if (options.output) {
    target.path = *options.output;
  }

  // Each folder is scanned into a catalogue of its own: nothing carries over from the folder
  // before.
  const GenerateResult result = GenerateDocument(
      folder_text, target, [&options](const std::string&) { return options.force; }, language);
  // Flushing before reporting sends the document bytes out ahead of any message on err.
  if (to_standard_output) out.flush();
  // The path is handed back whatever the outcome.
  if (document_path != nullptr) *document_path = result.document_path;
  return ReportGenerateResult(result, folder_text, options, language, err);
}

bool ReportGenerateResult(const GenerateResult& result, const std::string& folder_text,
                          const CliOptions& options, Language language, std::ostream& err) {
  const bool to_standard_output = options.output == "-";
  switch (result.outcome) {
    // A cancelled generation means an existing document was not replaced, so the user is pointed
    // to --force.
    case GenerateOutcome::kCancelled:
      err << "lqxgen: "
          << Message(language, "{file} exists (use --force to replace it)",
                     {{"file", ShownName(result.document_path)}})
          << "\n";
      return false;
    case GenerateOutcome::kNotFound:
      ReportNoImages(folder_text, language, err);
      return false;
    case GenerateOutcome::kReadFailed:
      err << "lqxgen: "
          << RenderMadeText(language, CannotReadText(ShownName(result.failed_path), result.reason))
          << "\n";
      return false;
    case GenerateOutcome::kSaveFailed:
      // Standard output has no file name, so the message names the folder instead.
      if (to_standard_output) {
        err << "lqxgen: "
            << Message(language, "cannot write the document of {folder} to standard output",
                       {{"folder", ShownName(folder_text)}})
            << "\n";
      } else {
        err << "lqxgen: "
            << Message(language, "cannot save {file}: {reason}",
                       {{"file", ShownName(result.failed_path)},
                        {"reason", RenderMadeText(language, result.reason)}})
            << "\n";
      }
      return false;
    case GenerateOutcome::kFinished:
      // --quiet drops the warnings but not the success result.
      if (!options.quiet) {
        for (const std::string& warning : result.diagnosis.warnings) {
          err << "lqxgen: "
              << Message(language, "warning: {where}: {warning}",
                         {{"where", ShownName(folder_text)}, {"warning", warning}})
              << "\n";
        }
      }
      return true;
  }
  // Reached only for an outcome outside the cases above, and counts as failure.
  return false;
}

bool CheckFolder(const std::string& folder_text, PartFolderAccess& access, Language language,
                 std::ostream& out, std::ostream& err) {
  const ScannedFolder scanned = ScanPartFolder(folder_text, access);
  // A folder that cannot be listed gives no names; a picture or a name that cannot go into the
  // document is one of the warnings.
  if (scanned.names.empty() && scanned.failure) {
    err << "lqxgen: "
        << RenderMadeText(language, CannotReadText(ShownName(scanned.failure->path()),
                                                   scanned.failure->made_reason()))
        << "\n";
    return false;
  }
  if (scanned.names.empty()) {
    ReportNoImages(folder_text, language, err);
    return false;
  }
  // Writing nothing, the check has time to inflate every picture's image data too.
  const FolderDiagnosis diagnosis =
      DiagnoseFolder(scanned, access, language, PictureCheck::kImageData);
  out << CheckReportText(scanned, diagnosis, language);
  // The report is printed either way; the result is true only when there are no warnings.
  return diagnosis.warnings.empty();
}
