#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/name_index.h"
#include "catalog/folded_name_index.h"
#include "catalog/part_catalog.h"
#include "diagnosis/file_uses.h"
#include "diagnosis/picture_sizes.h"
#include "diagnosis/warning_texts.h"

// What the rules read: the scan, what the document uses each file for, and the sizes read.
struct DiagnosisFacts {
  DiagnosisFacts(const ScannedFolder& scanned, const NameIndex& names,
                 const std::vector<FileUses>& uses,
                 const std::vector<size_t>& previews_without_layer, const PictureSizes& sizes,
                 Language language);

  // The file name of a relative image path of the catalogue.
  std::string FileNameOf(const std::string& path) const;
  // A name of the folder equal to name without regard to letter case. The hashes of the folded
  // names are made on the first call, which a folder in order never needs; only the hashes are
  // kept, so a large folder costs a few bytes a name, not a folded copy of each.
  std::optional<std::string_view> NameDifferingInCase(const std::string& name) const;

  const ScannedFolder& scanned;
  const TPartCatalog& catalog;
  const NameIndex& names;
  const std::vector<FileUses>& uses;
  const std::vector<size_t>& previews_without_layer;
  const PictureSizes& sizes;
  // The language of every piece the rules put into their messages.
  Language language;
  // The files that an incomplete blink set or a slot conflict names: they get no "not used"
  // line of their own.
  std::set<std::string, std::less<>> explained;

 private:
  // The names by their folded hashes, made on the first call.
  mutable std::optional<FoldedNameIndex> folded_names_;
};

// What the rules found so far: the warnings in order, and for a warning that counts pictures
// instead of naming them, those pictures by the warning's index.
struct Findings {
  std::vector<DiagnosisMessage> warnings;
  std::map<size_t, std::string> counted_files;
};

// One kind of warning: a rule that appends its lines to the findings.
struct WarningRule {
  std::string_view what;
  void (*apply)(const DiagnosisFacts& facts, Findings& findings);
};

// Every rule, in the order their warnings are listed: this table is the one statement of it.
std::span<const WarningRule> WarningRules();
