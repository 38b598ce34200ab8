#pragma once

#include <string_view>

#include "song/song_reading.h"

// Reads a partwise MusicXML score: the first part (in the part list's order) that has lyrics, in
// its voice 1 when that has lyrics, else its first voice that has. Each note's syllable (the
// first verse's lyric text) is sung on it; a chord is sung on its highest note with whichever
// lyric its notes carry; grace notes take no time. A note without a lyric continues the note
// before when it is tied to it, inside a slur or under a lyric's extend line, and is silent
// otherwise. Times follow the divisions and the <sound tempo="..."> marks of every part.
SongReading ReadMusicXml(std::string_view bytes);

// Reads a compressed MusicXML score (.mxl): the zip member that META-INF/container.xml names
// first, else the first .musicxml or .xml member outside META-INF.
SongReading ReadMxl(std::string_view bytes);
