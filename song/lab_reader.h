#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One phoneme of a song's timing labels, as the synthesiser names it (romaji: "k", "a", "pau").
struct TimedPhoneme {
  double start = 0;  // seconds
  double end = 0;    // seconds
  std::string phoneme;

  bool operator==(const TimedPhoneme&) const = default;
};

// Why a label file cannot be used. The fronts say it in their user's language.
enum class LabProblem {
  kNone,
  kNotText,          // a NUL byte: a picture or other binary file
  kEmpty,            // no label at all
  kNotALabel,        // a line that is not "start end phoneme"
  kEndsBeforeStart,  // a label whose end comes before its start
  kStartsTooEarly,   // a label that starts before the previous one ends
};

struct LabReading {
  std::vector<TimedPhoneme> phonemes;  // in the file's order
  LabProblem problem = LabProblem::kNone;
  size_t line = 0;  // 1-based line of the problem; 0 for an empty file
};

// Reads HTS-style timing labels: one "start end phoneme" a line, separated by spaces or tabs,
// with LF or CRLF endings; blank lines are skipped. A time is an integer in units of 100 ns, or
// seconds when it holds a decimal point. The phoneme is either the plain name (mono labels) or,
// in full-context labels, the text between the first '-' and the following '+'.
LabReading ReadLab(std::string_view text);
