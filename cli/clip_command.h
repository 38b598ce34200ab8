#pragma once

#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "messages/language.h"
#include "shell/song_page.h"

// Renders the character of the document at document_path singing song into options.clip,
// replacing an existing clip only with options.force; a progress bar on err while it takes
// longer than a second, on a terminal and without options.quiet. Failures go to err as one
// "lqxgen: ..." line, in language. True when the clip was written.
bool WriteClipOf(const std::string& document_path, const CliOptions& options, Language language,
                 std::ostream& err, const SongForPage& song, bool err_is_terminal);
