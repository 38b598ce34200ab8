#pragma once

#include <string_view>

#include "song/song_reading.h"

// Reads HTS-style timing labels: one "start end phoneme" a line, separated by spaces or tabs,
// with LF or CRLF endings; blank lines are skipped. A time is an integer in units of 100 ns, or
// seconds when it holds a decimal point. The phoneme is either the plain name (mono labels) or,
// in full-context labels, the text between the first '-' and the following '+'.
// A problem names its line.
SongReading ReadLab(std::string_view text);
