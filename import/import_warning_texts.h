#pragma once

#include <string>
#include <vector>

#include "import/import_plan.h"
#include "layered/layered_file.h"
#include "messages/language.h"

// Every warning of an import, one sentence each, in language: the layers the compositor cannot
// draw as the painting program does, then what the import made of the layers. lqxgen prints
// them as lines, the window joins them to its finished box's details.
std::vector<std::string> ImportWarningTexts(const LayeredFile& file, const ImportPlan& plan,
                                            Language language);
