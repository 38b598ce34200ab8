#include "cli/check_report.h"

#include <algorithm>

#include "cli/text_width.h"
#include "diagnosis/shown_name.h"
#include "messages/message_catalog.h"

std::string CheckReportText(const ScannedFolder& scanned, const FolderDiagnosis& diagnosis,
                            Language language) {
  const size_t count = scanned.names.size();
  const std::string count_text = std::to_string(count);
  std::string text = Message(language,
                             count == 1 ? "{folder} ({count} PNG image, in scan order)"
                                        : "{folder} ({count} PNG images, in scan order)",
                             {{"folder", ShownName(scanned.folder_text)}, {"count", count_text}}) +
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
    const std::vector<std::string> uses =
        FileUseWords(scanned.names[i], diagnosis.uses[i], language);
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
