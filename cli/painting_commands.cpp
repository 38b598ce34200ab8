#include "cli/painting_commands.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/file_error.h"
#include "base/folder_text.h"
#include "cli/text_width.h"
#include "import/import_plan.h"
#include "import/parts_folder_writer.h"
#include "layered/psd_reader.h"
#include "messages/message_catalog.h"

namespace {

std::optional<LayeredFile> ReadPainting(const std::string& painting, Language language,
                                        std::ostream& err) {
  try {
    return ReadLayeredFile(painting, {}, {.composite = false, .leave_pixels_stored = true});
  } catch (const FileError& error) {
    err << "lqxgen: "
        << Message(
               language, "cannot read {file}: {reason}",
               {{"file", error.path()}, {"reason", TranslateMadeText(language, error.reason())}})
        << "\n";
    return std::nullopt;
  }
}

std::string ImportWarningText(const ImportWarning& warning, Language language) {
  switch (warning.kind) {
    case ImportWarning::Kind::kMovedChangesPicture:
      return warning.other == "base"
                 ? Message(language,
                           "{layer} lies between parts and is merged into the base layer, which "
                           "changes the picture",
                           {{"layer", warning.layer}})
                 : Message(language,
                           "{layer} lies between parts and is merged into the fore layer, which "
                           "changes the picture",
                           {{"layer", warning.layer}});
    case ImportWarning::Kind::kNotDefaultShown:
      return Message(language,
                     "the painting shows {layer}, but {default} is the default choice of its group",
                     {{"layer", warning.layer}, {"default", warning.other}});
    case ImportWarning::Kind::kSamePart:
      return Message(language, "{layer} gives the part {part} again: only the topmost one is used",
                     {{"layer", warning.layer}, {"part", warning.other + ".png"}});
    case ImportWarning::Kind::kNoParts:
      return Message(language, "no layer is a part: every layer is merged into the base layer");
  }
  return {};
}

// Every warning of an import: the layers the compositor cannot draw as the painting program
// does, then what the import made of the layers.
std::vector<std::string> WarningTexts(const LayeredFile& file, const ImportPlan& plan,
                                      Language language) {
  std::vector<std::string> texts;
  for (const LayeredWarning& warning : file.warnings) {
    texts.push_back(TranslateMadeText(language, warning.message));
  }
  for (const ImportWarning& warning : plan.warnings) {
    texts.push_back(ImportWarningText(warning, language));
  }
  return texts;
}

std::string FateText(const LayerFate& fate, Language language) {
  switch (fate.kind) {
    case LayerFate::Kind::kPart:
      return Message(language, "part {file}", {{"file", fate.part + ".png"}});
    case LayerFate::Kind::kInPart:
      return Message(language, "drawn into {file}", {{"file", fate.part + ".png"}});
    case LayerFate::Kind::kUnderChoices:
      return Message(language, "drawn under every picture of {group}", {{"group", fate.part}});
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
        << Message(
               language, "cannot save {file}: {reason}",
               {{"file", error.path()}, {"reason", TranslateMadeText(language, error.reason())}})
        << "\n";
    return false;
  }
  switch (refusal.kind) {
    case PartsFolderRefusal::Kind::kFolderExists:
      err << "lqxgen: "
          << Message(language, "{file} exists (use --force to replace it)", {{"file", folder}})
          << "\n";
      return false;
    case PartsFolderRefusal::Kind::kForeignFile:
      err << "lqxgen: "
          << Message(language,
                     "{file} was not written by an import: move it away to import {painting} "
                     "into its folder",
                     {{"file", refusal.path}, {"painting", painting}})
          << "\n";
      return false;
    case PartsFolderRefusal::Kind::kNone:
      break;
  }
  if (!options.quiet) {
    for (const std::string& warning : WarningTexts(*file, plan, language)) {
      err << "lqxgen: "
          << Message(language, "warning: {where}: {warning}",
                     {{"where", painting}, {"warning", warning}})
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
                 {{"painting", painting}, {"count", std::to_string(plan.fates.size())}})
      << "\n";
  size_t column = 0;
  for (const LayerFate& fate : plan.fates) column = std::max(column, DisplayWidth(fate.path));
  for (const LayerFate& fate : plan.fates) {
    out << "  " << fate.path << std::string(column - DisplayWidth(fate.path) + 2, ' ')
        << FateText(fate, language) << "\n";
  }
  const std::vector<std::string> warnings = WarningTexts(*file, plan, language);
  if (warnings.empty()) out << Translate(language, "no warnings") << "\n";
  for (const std::string& warning : warnings) {
    out << Message(language, "warning: {warning}", {{"warning", warning}}) << "\n";
  }
  return warnings.empty();
}
