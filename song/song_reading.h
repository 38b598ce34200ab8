#pragma once

#include <string>
#include <vector>

#include "base/made_text.h"

// One phoneme of a song at its time: a synthesiser's label ("k", "a", "pau" in romaji), or a
// phoneme a score's lyric is sung with, which its reader already knows the symbol of.
struct TimedPhoneme {
  double start = 0;  // seconds
  double end = 0;    // seconds
  std::string phoneme;
  std::string symbol;  // the document's X-SAMPA symbol when the reader knows it; else the
                       // romaji table gives it from the phoneme

  bool operator==(const TimedPhoneme&) const = default;
};

// A lyric of a score as it is sung: from its first phoneme to the end of its note.
struct SungLyric {
  double start = 0;
  double end = 0;
  std::string text;

  bool operator==(const SungLyric&) const = default;
};

// A song file read: its phonemes in time order, or the one problem that makes it unusable.
// Problems and warnings are made texts with a "{file}" the caller fills (WithFile), and "{line}"
// or "{byte}" where the reader knows the place.
struct SongReading {
  std::vector<TimedPhoneme> phonemes;
  std::vector<SungLyric> lyrics;   // a score's lyrics in time order; none for labels
  MadeText problem;                // empty when the song can be sung
  std::vector<MadeText> warnings;  // things sung otherwise than written, once each

  bool ok() const { return problem.empty(); }
};

// A reading that failed: no phonemes, the problem only.
SongReading SongProblem(MadeText problem);

// The text with its "{file}" value set to file.
MadeText WithFile(const MadeText& text, const std::string& file);
