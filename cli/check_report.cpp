#include "cli/check_report.h"

#include <algorithm>

#include "cli/check_warnings.h"
#include "cli/file_roles.h"
#include "cli/text_width.h"

CheckReport BuildCheckReport(const FolderFacts& facts) {
  const std::vector<std::vector<std::string>> roles = FileRoles(facts);
  const std::vector<std::string> warnings = CheckWarnings(facts, roles);

  CheckReport report;
  const size_t count = facts.names.size();
  report.text = facts.folder_text + " (" + std::to_string(count) +
                (count == 1 ? " PNG image" : " PNG images") + ", in scan order)\n";
  size_t column = 0;
  for (const std::string& name : facts.names) column = std::max(column, DisplayWidth(name));
  for (size_t i = 0; i < count; ++i) {
    std::string line = "  " + facts.names[i];
    line.append(column - DisplayWidth(facts.names[i]) + 2, ' ');
    if (roles[i].empty()) {
      line += "not used";
    } else {
      for (size_t k = 0; k < roles[i].size(); ++k) line += (k > 0 ? ", " : "") + roles[i][k];
    }
    report.text += line + "\n";
  }
  if (warnings.empty()) report.text += "no warnings\n";
  for (const std::string& warning : warnings) report.text += "warning: " + warning + "\n";
  report.warning_count = warnings.size();
  return report;
}
