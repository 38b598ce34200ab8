#pragma once

#include <string>

#include "diagnosis/folder_diagnosis.h"
#include "import/import_plan.h"
#include "messages/language.h"

// What the document of a planned import will say about its parts folder, found before anything
// is drawn or written: the folder's own diagnosis run over the planned pictures and their sizes
// (the parts at the canvas size, the drawn previews at their thumbnail size), titled as folder.
FolderDiagnosis ForeseeFolderDiagnosis(const ImportPlan& plan, const std::string& folder,
                                       Language language);
