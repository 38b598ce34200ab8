/*
 * Runs ReadLab over good label texts (mono, seconds, full context, CRLF with tabs and blank lines,
 * a byte-order mark) and over broken ones. Each result is compared as one summary line, so a
 * reading and a problem naming its line are checked by the same string comparison.
 */
#include "song/lab_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace std::string_literals;

// The reading as one comparable line: "start-end phoneme ..." with times in milliseconds, or the
// problem and its line.
std::string Summary(const SongReading& reading) {
  if (!reading.ok()) return WithFile(reading.problem, "x.lab").English();
  std::string text;
  for (const TimedPhoneme& p : reading.phonemes) {
    char times[64];
    // Seconds become rounded whole milliseconds: 7500000 ticks are 0.75 s and print as 750, so
    // cases in 100 ns units and in seconds compare alike.
    std::snprintf(times, sizeof times, "%.0f-%.0f ", p.start * 1000, p.end * 1000);
    // Labels are separated by "| ", giving for example "0-500 pau| 500-750 k".
    text += (text.empty() ? "" : "| ") + std::string(times) + p.phoneme;
  }
  return text;
}

TEST(LabReaderTest, ReadsLabelsOrSaysWhereTheyGoWrong) {
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"mono, 100 ns units", "0 5000000 pau\n5000000 7500000 k\n7500000 10000000 a\n",
       "0-500 pau| 500-750 k| 750-1000 a"},
      {"seconds", "0.0 0.5 pau\n0.5 1.25 a", "0-500 pau| 500-1250 a"},
      {"full context", "0 23800000 p@xx^xx-pau+n=e_xx%xx\n23800000 24400000 c@xx^pau-n+e=N_xx\n",
       "0-2380 pau| 2380-2440 n"},
      {"CRLF, tabs, blank lines, a gap", "\r\n0\t1000000\tsil\r\n\r\n  2000000 3000000 a \r\n",
       "0-100 sil| 200-300 a"},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "0 1000000 a\n",
       "0-100 a"},
      {"empty", "", "x.lab holds no timing labels"},
      {"blank lines only", "\n \r\n", "x.lab holds no timing labels"},
      {"NUL bytes", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s,
       "x.lab is not a text file of timing labels (a NUL byte on line 3)"},
      {"two fields", "0 1000000 a\n1000000 b\n",
       "x.lab, line 2: not a timing label (start end phoneme)"},
      {"a control character", "0 10 a\n10 20 i\r\x08\n",
       "x.lab, line 2: not a timing label (start end phoneme)"},
      {"four fields", "0 1000000 a x\n", "x.lab, line 1: not a timing label (start end phoneme)"},
      {"a word for a time", "0 end a\n", "x.lab, line 1: not a timing label (start end phoneme)"},
      {"a negative time", "-5 10 a\n", "x.lab, line 1: not a timing label (start end phoneme)"},
      {"a time beyond any song", "0.0 1e400.0 a\n",
       "x.lab, line 1: not a timing label (start end phoneme)"},
      {"seconds beyond any song", "0.0 99999999999999999999.0 a\n",
       "x.lab, line 1: not a timing label (start end phoneme)"},
      {"ticks beyond an integer", "0 99999999999999999999 a\n",
       "x.lab, line 1: not a timing label (start end phoneme)"},
      {"full context without its phoneme", "0 10 xx^xx-\n",
       "x.lab, line 1: not a timing label (start end phoneme)"},
      {"end before start", "0 10 a\n\n20 15 i\n", "x.lab, line 3: the label ends before it starts"},
      {"start before the previous end", "0 10 a\n9 15 i\n",
       "x.lab, line 2: the label starts before the previous one ends"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Summary(ReadLab(c.text)), c.expected) << c.name;
  }
}

}  // namespace
