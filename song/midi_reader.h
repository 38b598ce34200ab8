#pragma once

#include <string_view>

#include "song/song_reading.h"

// Reads the sung line of a Standard MIDI File (format 0 or 1, optionally wrapped in RIFF RMID).
// The sung track is the first track holding lyric events (FF 05); in a karaoke file (.kar)
// without them, the track holding the most text events (FF 01), "@" texts being headers and a
// leading "/" or "\" a line break. Its notes become one line: of notes starting together the top
// one, each ending where the next starts. A lyric belongs to the note starting at its tick, or
// sounding since at most an eighth of a quarter note; a note without one continues the vowel.
// When the lyrics' track has no notes, the track whose notes start where most lyrics fall is sung.
// Lyrics are UTF-8 when they are valid UTF-8, else Shift_JIS, else Latin-1.
// A problem names its byte where there is one.
SongReading ReadMidi(std::string_view bytes, bool karaoke);

// ReadMidi of a plain MIDI file (.mid, .midi) and of a karaoke file (.kar).
SongReading ReadMidiSong(std::string_view bytes);
SongReading ReadKaraokeSong(std::string_view bytes);
