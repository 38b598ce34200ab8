#include "diagnosis/folder_diagnosis.h"

#include "base/name_index.h"
#include "diagnosis/shown_name.h"
#include "diagnosis/warning_rules.h"

FolderDiagnosis DiagnoseFolder(const ScannedFolder& scanned, PartFolderAccess& access,
                               Language language, PictureCheck check) {
  FolderDiagnosis diagnosis;
  if (scanned.names.empty()) return diagnosis;
  const NameIndex names(scanned.names);
  std::vector<size_t> previews_without_layer;
  std::vector<FileUses> uses = MarkUses(scanned, names, previews_without_layer);
  const PictureSizes sizes = ReadSizes(scanned, names, access, check);
  const DiagnosisFacts facts(scanned, names, uses, previews_without_layer, sizes, language);
  Findings findings;
  for (const WarningRule& rule : WarningRules()) rule.apply(facts, findings);
  // Names reach the warnings only as arguments (or inside a reason made from them), so this is
  // where every control character and stray byte of a name is made visible.
  for (DiagnosisMessage& warning : findings.warnings) {
    for (DiagnosisArg& arg : warning.args) arg.value = ShownName(arg.value);
  }
  for (auto& [index, files] : findings.counted_files) files = ShownName(files);
  diagnosis.warnings.reserve(findings.warnings.size());
  for (const DiagnosisMessage& warning : findings.warnings) {
    diagnosis.warnings.push_back(MessageText(warning, language));
    diagnosis.warning_ids.push_back(warning.id);
  }
  diagnosis.counted_files = std::move(findings.counted_files);
  diagnosis.uses = std::move(uses);
  return diagnosis;
}
