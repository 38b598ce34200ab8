#pragma once

#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "messages/language.h"

// Imports a layered painting (.psd, .psb) into its parts folder beside it ("chara.psd" ->
// "chara"), the folder lqxgen then generates from. Nothing is written when the painting cannot be
// read; an existing folder is replaced only with --force, and never when it holds a file no
// import wrote. Failures and (unless --quiet) the import's warnings go to err, one "lqxgen: ..."
// line each. True when the folder was written; folder receives its path.
bool ImportPainting(const std::string& painting, const CliOptions& options, Language language,
                    std::ostream& err, std::string& folder);

// Prints what an import would make of every layer, then its warnings, and writes nothing. True
// when there is no warning.
bool CheckPainting(const std::string& painting, Language language, std::ostream& out,
                   std::ostream& err);
