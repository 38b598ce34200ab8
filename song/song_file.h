#pragma once

#include <string_view>

#include "song/song_reading.h"

// The file name endings of the songs this program reads, for messages: ".lab, .ust, ...".
extern const std::string_view kSongFileEndings;

// Whether a file's name ends as a song this program reads.
bool IsSongFileName(std::string_view file_name);

// Reads a song file's bytes by the ending of its name: timing labels (.lab), UTAU scores (.ust),
// MIDI (.mid, .midi, .kar) and MusicXML (.musicxml, .xml, .mxl).
SongReading ReadSongFile(std::string_view file_name, std::string_view bytes);
