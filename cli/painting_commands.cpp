/*
 * Turns an import, or a dry look at one, into command-line text. ImportPaintingCommand runs
 * ImportPainting, answers its overwrite question with --force, and maps each failing outcome to
 * one err line. On success it prints the import's warnings and hands the document and folder to
 * ReportGenerateResult. CheckPainting prepares the import without writing. It prints each layer's
 * fate in a table aligned by display width, then the warnings, then any reason the import would
 * stop. The helpers in the anonymous namespace give every error line the "lqxgen: " prefix.
 */
#include "cli/painting_commands.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/file_error.h"
#include "base/file_failure_text.h"
#include "cli/folder_commands.h"
#include "cli/text_width.h"
#include "diagnosis/shown_name.h"
#include "import/document_warnings.h"
#include "import/import_plan.h"
#include "import/import_refusal_text.h"
#include "import/import_warning_texts.h"
#include "import/painting_import.h"
#include "import/planned_folder.h"
#include "messages/message_catalog.h"

namespace {

void PrintError(const std::string& text, std::ostream& err) { err << "lqxgen: " << text << "\n"; }

void PrintReadFailure(const std::string& path, const MadeText& reason, Language language,
                      std::ostream& err) {
  PrintError(RenderMadeText(language, CannotReadText(ShownName(path), reason)), err);
}

void PrintExists(const std::string& path, Language language, std::ostream& err) {
  PrintError(
      Message(language, "{file} exists (use --force to replace it)", {{"file", ShownName(path)}}),
      err);
}

// Says in language what the plan does with one layer. Part kinds name a picture file (the part
// plus ".png"), choice kinds name the group by the part alone, and base, fore and hidden kinds
// name nothing.
std::string FateText(const LayerFate& fate, Language language) {
  const std::string part = ShownName(fate.part);
  switch (fate.kind) {
    case LayerFate::Kind::kPart:
      return Message(language, "part {file}", {{"file", part + ".png"}});
    case LayerFate::Kind::kInPart:
      return Message(language, "drawn into {file}", {{"file", part + ".png"}});
    case LayerFate::Kind::kUnderChoices:
      return Message(language, "drawn under every picture of {group}", {{"group", part}});
    case LayerFate::Kind::kOverChoices:
      return Message(language, "drawn over every picture of {group}", {{"group", part}});
    case LayerFate::Kind::kAmongChoices:
      return Message(language, "drawn with every picture of {group}, between them as painted",
                     {{"group", part}});
    case LayerFate::Kind::kBase:
      return Message(language, "merged into the base layer");
    case LayerFate::Kind::kFore:
      return Message(language, "merged into the fore layer");
    case LayerFate::Kind::kHidden:
      return Message(language, "left out: hidden");
    case LayerFate::Kind::kInHiddenGroup:
      return Message(language, "left out: in a hidden group");
  }
  // Reached only for a kind value outside the enumerators; the text is then empty.
  return {};
}

}  // namespace

bool ImportPaintingCommand(const std::string& painting, const CliOptions& options,
                           Language language, std::ostream& err, std::string& document_path) {
  // The callback is asked whether an existing target may be replaced. It answers with --force
  // alone, whatever the target.
  const ImportResult result = ImportPainting(
      painting, [&options](const ImportTarget&) { return options.force; }, language);
  // Set before the outcome is looked at, so the caller gets the path on the failing outcomes too.
  document_path = result.document.document_path;
  switch (result.outcome) {
    case ImportResult::Outcome::kReadFailed:
      PrintReadFailure(result.failed_path, result.reason, language, err);
      return false;
    case ImportResult::Outcome::kRefused:
      PrintError(ImportRefusalText(result.refusal, painting, language), err);
      return false;
    case ImportResult::Outcome::kCancelled:
      PrintExists(result.cancelled_path, language, err);
      return false;
    case ImportResult::Outcome::kSaveFailed:
      PrintError(Message(language, "cannot save {file}: {reason}",
                         {{"file", ShownName(result.failed_path)},
                          {"reason", RenderMadeText(language, result.reason)}}),
                 err);
      return false;
    case ImportResult::Outcome::kNotGenerated:
    // kNotGenerated is not an error here: it goes on to the warnings and to ReportGenerateResult,
    // whose answer becomes the return value.
    case ImportResult::Outcome::kImported:
      break;
  }
  if (!options.quiet) {
    for (const std::string& warning : result.warnings) {
      PrintError(Message(language, "warning: {where}: {warning}",
                         {{"where", ShownName(painting)}, {"warning", warning}}),
                 err);
    }
  }
  // The document's own lines, as a generate of the folder gives them.
  CliOptions beside = options;
  // Only the copy loses output; options stays as the caller gave it.
  beside.output.reset();
  return ReportGenerateResult(result.document, result.folder, beside, language, err);
}

bool CheckPainting(const std::string& painting, const CliOptions& options, Language language,
                   std::ostream& out, std::ostream& err) {
  // PrepareImport reads and plans without writing; a FileError from the read becomes one err line
  // and a false result.
  std::optional<PreparedImport> prepared;
  try {
    prepared = PrepareImport(painting);
  } catch (const FileError& error) {
    PrintReadFailure(error.path(), error.made_reason(), language, err);
    return false;
  }
  const LayeredFile& file = prepared->file;
  const ImportPlan& plan = prepared->plan;
  out << Message(language, "{painting} ({count} layers, top first)",
                 {{"painting", ShownName(painting)}, {"count", std::to_string(plan.fates.size())}})
      << "\n";
  std::vector<std::string> shown_paths;
  shown_paths.reserve(plan.fates.size());
  // column is the widest shown path in terminal columns. Each fate text starts two spaces past it:
  // paths of widths 4 and 7 get 5 and 2 spaces of padding.
  size_t column = 0;
  for (const LayerFate& fate : plan.fates) {
    shown_paths.push_back(ShownName(fate.path));
    column = std::max(column, DisplayWidth(shown_paths.back()));
  }
  for (size_t i = 0; i < plan.fates.size(); ++i) {
    out << "  " << shown_paths[i] << std::string(column - DisplayWidth(shown_paths[i]) + 2, ' ')
        << FateText(plan.fates[i], language) << "\n";
  }
  // Every warning the import would give: its own, then the document's.
  std::vector<std::string> warnings = ImportWarningTexts(file, plan, language);
  // Only with a target folder is the document's diagnosis foreseen. It passes through
  // LeaveOutWhatTheImportSaid before joining the import's warnings.
  if (!prepared->target.folder.empty()) {
    FolderDiagnosis document = ForeseeFolderDiagnosis(plan, prepared->target.folder, language);
    LeaveOutWhatTheImportSaid(plan, document);
    warnings.insert(warnings.end(), document.warnings.begin(), document.warnings.end());
  }
  if (warnings.empty()) out << Translate(language, "no warnings") << "\n";
  for (const std::string& warning : warnings) {
    out << Message(language, "warning: {warning}", {{"warning", warning}}) << "\n";
  }
  // What would stop the import itself, as the import would say it.
  const ImportTarget& target = prepared->target;
  // Tested after the table and warnings are printed, so those still show when the check fails.
  if (target.refusal.kind != ImportRefusal::Kind::kNone) {
    PrintError(ImportRefusalText(target.refusal, painting, language), err);
    return false;
  }
  // With both existing, the folder is the one named.
  if ((target.folder_exists || target.document_exists) && !options.force) {
    PrintExists(target.folder_exists ? target.folder : target.document_path, language, err);
    return false;
  }
  // Any warning makes the check false, even though nothing would stop the import.
  return warnings.empty();
}
