#pragma once

#include <string>

#include "cli/folder_facts.h"

struct CheckReport {
  std::string text;
  size_t warning_count = 0;
};

// The report of one folder whose facts were gathered: a heading with the folder, every PNG in
// scan order with its roles (aligned), then one "warning: ..." line per warning, or "no warnings".
CheckReport BuildCheckReport(const FolderFacts& facts);
