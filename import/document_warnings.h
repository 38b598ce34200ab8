#pragma once

#include "diagnosis/folder_diagnosis.h"
#include "import/import_plan.h"

// The document's warnings after an import's own: a line of the folder's that only says again
// what an import warning says in the painter's words (an incomplete blink, missing mouth shapes)
// is left out, so that the user is told each thing once. The pictures a counted line names stay
// with their line.
void LeaveOutWhatTheImportSaid(const ImportPlan& plan, FolderDiagnosis& diagnosis);
