#include "cli/check_report.h"

#include <algorithm>

#include "catalog/composed_names.h"
#include "catalog/part_name.h"
#include "cli/text_width.h"
#include "diagnosis/shown_name.h"
#include "messages/message_catalog.h"

namespace {

// The roles of a file in the user's language: the slot roles through the catalogue, by their
// English words, and the variation the file's own name gives.
std::vector<std::string> RoleWords(std::string_view name, const FileUses& uses, Language language) {
  FileUses slots_only = uses;
  slots_only.variation_preview = false;
  slots_only.variation_layer = false;
  std::vector<std::string> words;
  for (const std::string& role : FileUseWords(name, slots_only)) {
    words.emplace_back(Translate(language, role));
  }
  if (uses.variation_preview || uses.variation_layer) {
    const PartPieces pieces = SplitPartName(name);
    const std::string variation = VariationLabel(pieces.first, pieces.second);
    if (uses.variation_preview) {
      words.push_back(
          Message(language, "variation preview {variation}", {{"variation", variation}}));
    }
    if (uses.variation_layer) {
      words.push_back(Message(language, "variation layer {variation}", {{"variation", variation}}));
    }
  }
  return words;
}

}  // namespace

std::string CheckReportText(const ScannedFolder& scanned, const FolderDiagnosis& diagnosis,
                            Language language) {
  const size_t count = scanned.names.size();
  const std::string count_text = std::to_string(count);
  std::string text = Message(language,
                             count == 1 ? "{folder} ({count} PNG image, in scan order)"
                                        : "{folder} ({count} PNG images, in scan order)",
                             {{"folder", scanned.folder_text}, {"count", count_text}}) +
                     "\n";
  // A name may hold a line break or a terminal's control sequence: it is shown as the warnings
  // show it, and aligned by the width of what is shown.
  std::vector<std::string> shown_names;
  shown_names.reserve(count);
  size_t column = 0;
  for (const std::string_view name : scanned.names) {
    shown_names.push_back(ShownName(name));
    column = std::max(column, DisplayWidth(shown_names.back()));
  }
  const std::string_view not_used = Translate(language, "not used");
  for (size_t i = 0; i < count; ++i) {
    std::string line = "  " + shown_names[i];
    line.append(column - DisplayWidth(shown_names[i]) + 2, ' ');
    const std::vector<std::string> uses = RoleWords(scanned.names[i], diagnosis.uses[i], language);
    if (uses.empty()) {
      line += not_used;
    } else {
      for (size_t k = 0; k < uses.size(); ++k) line += (k > 0 ? ", " : "") + uses[k];
    }
    text += line + "\n";
  }
  if (diagnosis.warnings.empty()) text += std::string(Translate(language, "no warnings")) + "\n";
  for (size_t i = 0; i < diagnosis.warnings.size(); ++i) {
    text += Message(language, "warning: {warning}", {{"warning", diagnosis.warnings[i]}});
    // A warning that counts pictures names them here, where a long line does no harm.
    if (const auto files = diagnosis.counted_files.find(i);
        files != diagnosis.counted_files.end()) {
      text += " (" + files->second + ")";
    }
    text += "\n";
  }
  return text;
}
