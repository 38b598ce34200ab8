#pragma once

#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "shell/song_page.h"

// True when the argument names a document to preview rather than a folder: an existing file
// whose name ends in ".lqx".
bool IsDocumentArgument(const std::string& argument);

// Writes the preview page of the document at document_path beside it (DOCUMENT.preview.html),
// every word of it in language, replacing an existing page only with options.force. Pictures
// that could not go into an embedded page are warnings (left out with options.quiet). Failures
// go to err as one "lqxgen: ..." line each, in language. True when the page was written. With a
// song, the page sings it.
bool WritePreviewOf(const std::string& document_path, const CliOptions& options, Language language,
                    std::ostream& err, const SongForPage* song = nullptr);
