#pragma once

#include <string>

#include "catalog/folder_diagnosis.h"
#include "catalog/part_catalog.h"
#include "messages/language.h"

// The report of one scanned folder: a heading with the folder, every PNG in scan order with its
// roles (aligned), then one "warning: ..." line per warning, or "no warnings"; in language.
std::string CheckReportText(const ScannedFolder& scanned, const FolderDiagnosis& diagnosis,
                            Language language);
