#pragma once

#include <string>
#include <vector>

#include "song/song_reading.h"

// One sung note of a score, in seconds. A rest is no note: the time between notes is silence.
struct ScoreNote {
  double start = 0;
  double end = 0;
  std::string lyric;  // kana as the singer writes it; empty, "ー" or "-" continues the vowel
};

// How long before its note a syllable's consonant starts: the singer starts it early so that
// the vowel lands on the beat.
inline constexpr double kConsonantLead = 0.060;

// The phonemes a score's notes are sung with, the notes in time order and not overlapping. A
// lyric's vowel starts on its note, its consonants kConsonantLead before it but never before the
// middle of the note (or the rest) before it; a lyric of several syllables shares its note
// evenly. "R", "r", "息" and "br" are rests. A lyric without kana or romaji is sung as silence,
// and one warning lists such lyrics.
SongReading SingScore(const std::vector<ScoreNote>& notes);
