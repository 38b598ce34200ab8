#pragma once

#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "messages/language.h"

// Imports a layered painting (.psd, .psb) into its parts folder beside it ("chara.psd" ->
// "chara") and writes that folder's document, in the one import flow of every front end. An
// existing parts folder or document is replaced only with --force, and never a folder holding a
// file no import wrote. Failures and (unless --quiet) the import's and the document's warnings
// go to err, one "lqxgen: ..." line each. True when both were written; document_path receives
// where the document went.
bool ImportPaintingCommand(const std::string& painting, const CliOptions& options,
                           Language language, std::ostream& err, std::string& document_path);

// Prints what an import would make of every layer, then its warnings, and on err the reason an
// import would be refused (an existing target without --force among them); writes nothing.
// True when there is neither.
bool CheckPainting(const std::string& painting, const CliOptions& options, Language language,
                   std::ostream& out, std::ostream& err);
