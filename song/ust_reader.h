#pragma once

#include <string_view>

#include "song/song_reading.h"

// Reads an UTAU score: Shift_JIS text as Windows writes it, or UTF-8 when it starts with a
// byte-order mark or says "Charset=UTF-8" in [#SETTING]; LF or CRLF. Notes are the sections
// [#0000], [#0001], ... in their order, each "Length=" ticks long at 480 ticks a quarter note,
// until [#TRACKEND]; a plugin's sections ([#PREV], [#NEXT], [#INSERT], [#DELETE]) are not notes.
// The tempo is [#SETTING]'s "Tempo=" and changes on a note that has one; a tempo no song has
// is read as 120 with a warning. Lyrics are sung as SungUstLyric cleans them. A problem names
// its line where one line is to blame.
SongReading ReadUst(std::string_view bytes);
