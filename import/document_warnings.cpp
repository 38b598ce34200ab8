/*
 * Drops from a folder diagnosis the warnings whose message ids repeat an import plan warning.
 * SaidAgain collects the ids to drop, then the warnings, their ids and the counted-file entries
 * are rebuilt together in one pass so they stay aligned.
 */
#include "import/document_warnings.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

// The folder's messages that each import warning says again.
std::set<MessageId> SaidAgain(const ImportPlan& plan) {
  std::set<MessageId> said;
  for (const ImportWarning& warning : plan.warnings) {
    if (warning.kind == ImportWarning::Kind::kIncompleteBlink) {
      // One incomplete-blink warning covers both the single and the plural missing-frame messages.
      said.insert({MessageId::kBlinkSetMissingFrame, MessageId::kBlinkSetMissingFrames});
    } else if (warning.kind == ImportWarning::Kind::kMissingMouthShapes) {
      said.insert(MessageId::kMissingMouthShapes);
    }
  }
  return said;
}

}  // namespace

void LeaveOutWhatTheImportSaid(const ImportPlan& plan, FolderDiagnosis& diagnosis) {
  const std::set<MessageId> said = SaidAgain(plan);
  // With nothing to drop, the diagnosis is left untouched.
  if (said.empty()) return;
  std::vector<std::string> warnings;
  std::vector<MessageId> ids;
  std::map<size_t, std::string> counted;
  for (size_t i = 0; i < diagnosis.warnings.size(); ++i) {
    // A warning past the end of warning_ids has no id and is always kept.
    const bool has_id = i < diagnosis.warning_ids.size();
    if (has_id && said.count(diagnosis.warning_ids[i]) != 0) continue;
    if (const auto files = diagnosis.counted_files.find(i);
        files != diagnosis.counted_files.end()) {
      counted.emplace(warnings.size(), std::move(files->second));
    }
    warnings.push_back(std::move(diagnosis.warnings[i]));
    if (has_id) ids.push_back(diagnosis.warning_ids[i]);
  }
  diagnosis.warnings = std::move(warnings);
  diagnosis.warning_ids = std::move(ids);
  diagnosis.counted_files = std::move(counted);
}
