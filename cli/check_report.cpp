#include "cli/check_report.h"

#include <algorithm>

#include "cli/text_width.h"

std::string CheckReportText(const ScannedFolder& scanned, const FolderDiagnosis& diagnosis) {
  const size_t count = scanned.names.size();
  std::string text = scanned.folder_text + " (" + std::to_string(count) +
                     (count == 1 ? " PNG image" : " PNG images") + ", in scan order)\n";
  size_t column = 0;
  for (const std::string_view name : scanned.names) column = std::max(column, DisplayWidth(name));
  for (size_t i = 0; i < count; ++i) {
    std::string line = "  " + std::string(scanned.names[i]);
    line.append(column - DisplayWidth(scanned.names[i]) + 2, ' ');
    const std::vector<std::string> uses = FileUseWords(scanned.names[i], diagnosis.uses[i]);
    if (uses.empty()) {
      line += "not used";
    } else {
      for (size_t k = 0; k < uses.size(); ++k) line += (k > 0 ? ", " : "") + uses[k];
    }
    text += line + "\n";
  }
  if (diagnosis.warnings.empty()) text += "no warnings\n";
  for (size_t i = 0; i < diagnosis.warnings.size(); ++i) {
    text += "warning: " + diagnosis.warnings[i];
    // A warning that counts pictures names them here, where a long line does no harm.
    if (const auto files = diagnosis.counted_files.find(i);
        files != diagnosis.counted_files.end()) {
      text += " (" + files->second + ")";
    }
    text += "\n";
  }
  return text;
}
