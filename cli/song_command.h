#pragma once

#include <ostream>

#include "cli/cli_options.h"
#include "messages/language.h"
#include "shell/song_page.h"

// --song LABEL --timeline: prints the song's mouth track to out, one change a line ("1.234\tM").
// A label file that cannot be used is said in one line on err; false then.
bool PrintSongTimeline(const CliOptions& options, Language language, std::ostream& out,
                       std::ostream& err);

// Says a song's problem (false then) or its warnings on err, one "lqxgen: ..." line each.
bool ReportSongReading(const SongTrackReading& reading, Language language, std::ostream& err);
