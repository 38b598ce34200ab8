#pragma once

#include <string>
#include <vector>

#include "song/song_reading.h"

// The mouth from one moment of a song on: a document's phoneme symbol, or "-" for a closed mouth.
struct MouthChange {
  double time = 0;     // seconds from the song's start
  std::string symbol;  // X-SAMPA, or kSilenceSymbol
  std::string text;    // what is sung from here: the phoneme that made this change

  bool operator==(const MouthChange&) const = default;
};

struct MouthTrack {
  std::vector<MouthChange> changes;  // in time order, no two alike in a row
  std::vector<std::string> unknown;  // phonemes the table lacks, shown as silence, once each
  std::vector<SungLyric> lyrics;     // the song's lyrics, moved as the changes are
};

// The song's mouth track: closed from 0 until the first phoneme, closed in every gap between
// phonemes and after the last, one change for each phoneme whose symbol differs from the one
// before. lead_ms moves every change that much earlier, so that the mouth is already shaped
// when the sound comes; a change moved before 0 happens at 0.
// The lyrics are moved by the lead as the changes are.
MouthTrack MakeMouthTrack(const std::vector<TimedPhoneme>& phonemes, int lead_ms,
                          const std::vector<SungLyric>& lyrics = {});
