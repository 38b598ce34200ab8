#include "cli/painting_commands.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/file_error.h"
#include "base/folder_text.h"
#include "cli/text_width.h"
#include "diagnosis/shown_name.h"
#include "import/import_plan.h"
#include "import/import_warning_texts.h"
#include "import/parts_folder_writer.h"
#include "messages/message_catalog.h"

namespace {

std::optional<LayeredFile> ReadPainting(const std::string& painting, Language language,
                                        std::ostream& err) {
  try {
    return ReadPaintingToImport(painting);
  } catch (const FileError& error) {
    err << "lqxgen: "
        << Message(language, "cannot read {file}: {reason}",
                   {{"file", ShownName(error.path())},
                    {"reason", TranslateMadeText(language, error.reason())}})
        << "\n";
    return std::nullopt;
  }
}

std::string FateText(const LayerFate& fate, Language language) {
  const std::string part = ShownName(fate.part);
  switch (fate.kind) {
    case LayerFate::Kind::kPart:
      return Message(language, "part {file}", {{"file", part + ".png"}});
    case LayerFate::Kind::kInPart:
      return Message(language, "drawn into {file}", {{"file", part + ".png"}});
    case LayerFate::Kind::kUnderChoices:
      return Message(language, "drawn under every picture of {group}", {{"group", part}});
    case LayerFate::Kind::kBase:
      return Message(language, "merged into the base layer");
    case LayerFate::Kind::kFore:
      return Message(language, "merged into the fore layer");
    case LayerFate::Kind::kHidden:
      return Message(language, "left out: hidden");
    case LayerFate::Kind::kInHiddenGroup:
      return Message(language, "left out: in a hidden group");
  }
  return {};
}

}  // namespace

bool ImportPainting(const std::string& painting, const CliOptions& options, Language language,
                    std::ostream& err, std::string& folder) {
  const std::optional<LayeredFile> file = ReadPainting(painting, language, err);
  if (!file) return false;
  const ImportPlan plan = PlanImport(*file);
  folder = RealFolderText(PartsFolderOf(painting));
  PartsFolderRefusal refusal;
  try {
    refusal = WritePartsFolder(*file, plan, folder, options.force);
  } catch (const FileError& error) {
    err << "lqxgen: "
        << Message(language, "cannot save {file}: {reason}",
                   {{"file", ShownName(error.path())},
                    {"reason", TranslateMadeText(language, error.reason())}})
        << "\n";
    return false;
  }
  switch (refusal.kind) {
    case PartsFolderRefusal::Kind::kFolderExists:
      err << "lqxgen: "
          << Message(language, "{file} exists (use --force to replace it)",
                     {{"file", ShownName(folder)}})
          << "\n";
      return false;
    case PartsFolderRefusal::Kind::kForeignFile:
      err << "lqxgen: "
          << Message(language,
                     "{file} was not written by an import: move it away to import {painting} "
                     "into its folder",
                     {{"file", ShownName(refusal.path)}, {"painting", ShownName(painting)}})
          << "\n";
      return false;
    case PartsFolderRefusal::Kind::kNone:
      break;
  }
  if (!options.quiet) {
    for (const std::string& warning : ImportWarningTexts(*file, plan, language)) {
      err << "lqxgen: "
          << Message(language, "warning: {where}: {warning}",
                     {{"where", ShownName(painting)}, {"warning", warning}})
          << "\n";
    }
  }
  return true;
}

bool CheckPainting(const std::string& painting, Language language, std::ostream& out,
                   std::ostream& err) {
  const std::optional<LayeredFile> file = ReadPainting(painting, language, err);
  if (!file) return false;
  const ImportPlan plan = PlanImport(*file);
  out << Message(language, "{painting} ({count} layers, top first)",
                 {{"painting", ShownName(painting)}, {"count", std::to_string(plan.fates.size())}})
      << "\n";
  std::vector<std::string> shown_paths;
  shown_paths.reserve(plan.fates.size());
  size_t column = 0;
  for (const LayerFate& fate : plan.fates) {
    shown_paths.push_back(ShownName(fate.path));
    column = std::max(column, DisplayWidth(shown_paths.back()));
  }
  for (size_t i = 0; i < plan.fates.size(); ++i) {
    out << "  " << shown_paths[i] << std::string(column - DisplayWidth(shown_paths[i]) + 2, ' ')
        << FateText(plan.fates[i], language) << "\n";
  }
  const std::vector<std::string> warnings = ImportWarningTexts(*file, plan, language);
  if (warnings.empty()) out << Translate(language, "no warnings") << "\n";
  for (const std::string& warning : warnings) {
    out << Message(language, "warning: {warning}", {{"warning", warning}}) << "\n";
  }
  return warnings.empty();
}
