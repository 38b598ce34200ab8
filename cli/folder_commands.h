#pragma once

#include <ostream>
#include <string>

#include "catalog/part_folder.h"
#include "cli/cli_options.h"
#include "generate/generate_document.h"
#include "messages/language.h"

// Generates the document of one folder with the generate command every front end shares.
// Failures go to err as one "lqxgen: ..." line each, in language. True when the document was
// written (to its file, to options.output, or to out for "-o -"). document_path, when given,
// receives where the document went.
bool GenerateFolder(const std::string& folder_text, const CliOptions& options, Language language,
                    std::ostream& out, std::ostream& err, std::string* document_path = nullptr);

// Says how a generate of the folder went, as GenerateFolder does: one "lqxgen: ..." line for a
// failure, the warnings unless options.quiet. True when the document was written.
bool ReportGenerateResult(const GenerateResult& result, const std::string& folder_text,
                          const CliOptions& options, Language language, std::ostream& err);

// Prints the check report of one folder to out. True when the folder has no warning; a folder
// without PNG images or that cannot be listed is reported on err and gives false.
bool CheckFolder(const std::string& folder_text, PartFolderAccess& access, Language language,
                 std::ostream& out, std::ostream& err);
