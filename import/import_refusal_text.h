#pragma once

#include <string>

#include "import/import_target.h"
#include "messages/language.h"

// Why an import of painting writes nothing, in a sentence for a person: what stands in the way
// and what to do about it.
std::string ImportRefusalText(const ImportRefusal& refusal, const std::string& painting,
                              Language language);
