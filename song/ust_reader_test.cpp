/*
 * Tests the UTAU reader and lyric cleaner through tables of cases. Each score is built from
 * strings, mostly Note sections, and read with ReadUst. Summary flattens the result into one line:
 * lyrics, phoneme times in milliseconds and warnings, or the problem, with "{file}" set to s.ust,
 * so each expected value is plain text.
 */
#include "song/ust_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "song/ust_lyric.h"

namespace {

using namespace std::string_literals;

// The cases pin the edges of cleaning. "x か" keeps its lead-in because x is no lead-in vowel, and
// "aか" keeps it because there is no space. "C4" stays because nothing is left before the note
// name, "か4" because no note letter precedes the octave, and "かH4" because H is outside A to G.
// "r" stays, unlike the rest "R".
TEST(UstLyricTest, CleansWhatSingersWriteAroundTheKana) {
  const struct {
    const char* written;
    const char* sung;
  } cases[] = {
      {"か", "か"},    {" か ", "か"},   {"a か", "か"},   {"- か", "か"},     {"N か", "か"},
      {"n か", "か"},  {"x か", "x か"}, {"aか", "aか"},   {"か_B3", "か"},    {"かC#4", "か"},
      {"かEb5", "か"}, {"か B3", "か"},  {"?か", "か"},    {"?a か_A4", "か"}, {"ka", "ka"},
      {"C4", "C4"},    {"か4", "か4"},   {"かH4", "かH4"}, {"", "R"},          {"  ", "R"},
      {"息", "R"},     {"br", "R"},      {"breath", "R"},  {"R", "R"},         {"r", "r"},
      {"ー", "ー"},    {"-", "-"},
  };
  for (const auto& c : cases) EXPECT_EQ(SungUstLyric(c.written), c.sung) << c.written;
}

// The reading as one comparable line: the lyrics, then "phoneme start-end" of each phoneme with
// times in milliseconds, then the lines of the warnings; or the problem.
std::string Summary(const SongReading& reading) {
  if (!reading.ok()) return WithFile(reading.problem, "s.ust").English();
  std::string text;
  for (const SungLyric& lyric : reading.lyrics) text += lyric.text + " ";
  text += "|";
  for (const TimedPhoneme& p : reading.phonemes) {
    char times[64];
    // %.0f rounds to whole milliseconds, so a phoneme from 0.44 s to 0.5 s shows as "440-500".
    std::snprintf(times, sizeof times, " %s %.0f-%.0f", p.phoneme.c_str(), p.start * 1000,
                  p.end * 1000);
    text += times;
  }
  for (const MadeText& warning : reading.warnings) {
    text += " ! " + WithFile(warning, "s.ust").English();
  }
  return text;
}

// A note section in UTF-8 or Shift_JIS as written.
std::string Note(int length, const std::string& lyric, const std::string& more = "") {
  // Every Note is headed [#0000]. The reader takes any all-digit section as the next note, so
  // repeated numbers still count in order.
  return "[#0000]\nLength=" + std::to_string(length) + "\nLyric=" + lyric + "\n" + more;
}

TEST(UstReaderTest, ReadsNotesInTheirTimeAndEncoding) {
  const std::string a = "\x82\xA0";  // あ, い, う in Shift_JIS
  const std::string i = "\x82\xA2";
  const std::string u = "\x82\xA4";
  // Times follow from 480 ticks a quarter at 120 BPM, which is 0.5 s for a 480-tick note. In
  // "rests", eight such notes put the two sung ones at 0.5-1.0 s and 3.5-4.0 s; the others are
  // rests of each kind, including a section with no Lyric at all.
  const struct {
    const char* name;
    std::string ust;
    std::string expected;
  } cases[] = {
      {"Shift_JIS, LF", "[#VERSION]\nUST Version1.2\n[#SETTING]\nTempo=120\n" + Note(480, a),
       "あ | a 0-500"},
      {"Shift_JIS, CRLF",
       "[#SETTING]\r\nTempo=120.00\r\n[#0000]\r\nLength=960\r\nLyric=" + a + "\r\n[#TRACKEND]\r\n",
       "あ | a 0-1000"},
      {"half-width katakana", Note(480, "\xB1"), "ｱ | a 0-500"},
      {"UTF-8 as [#SETTING] says", "[#SETTING]\r\nCharset=UTF-8\r\n" + Note(480, "い"),
       "い | i 0-500"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[#SETTING]\n" + Note(480, "う"),
       "う | M 0-500"},
      {"no tempo is 120", Note(960, a), "あ | a 0-1000"},
      {"a decimal comma", "[#SETTING]\nTempo=60,00\n" + Note(480, a), "あ | a 0-1000"},
      // 480 ticks at 120 BPM, 480 at 60, 960 at 240: 0.5 s, 1 s, 0.5 s.
      {"tempo changes on notes",
       "[#SETTING]\nTempo=120\n" + Note(480, a) + Note(480, i, "Tempo=60\n") +
           Note(960, u, "Tempo=240,00\n"),
       "あ い う | a 0-500 i 500-1500 M 1500-2000"},
      {"a note's tempo holds from its own start", Note(480, a, "Tempo=60\n"), "あ | a 0-1000"},
      {"rests",
       Note(480, "R") + Note(480, a) + Note(480, "r") + Note(480, "") + Note(480, "\x91\xA7") +
           "[#0005]\nLength=480\n" + Note(480, "br") + Note(480, i),
       "あ い | a 500-1000 i 3500-4000"},
      {"an empty lyric does not continue", Note(480, a) + Note(480, "") + Note(480, "\x81\x5B"),
       "あ | a 0-500"},
      {"ー and - continue the vowel", Note(480, a) + Note(480, "\x81\x5B") + Note(480, "-"),
       "あ | a 0-500 a 500-1000 a 1000-1500"},
      {"cleaned lyrics", Note(480, "a " + i + "_C4") + Note(480, "?" + u + "A#3"),
       "い う | i 0-500 M 500-1000"},
      {"a consonant before the beat", Note(480, a) + Note(480, "\x82\xA9"),
       "あ か | a 0-440 k 440-500 a 500-1000"},
      {"plugin sections are no notes",
       "[#SETTING]\n[#PREV]\nLength=480\nLyric=" + i + "\n" + Note(480, a) +
           "[#INSERT]\nLength=480\nLyric=" + u + "\n[#DELETE]\n[#NEXT]\nLength=480\nLyric=" + u +
           "\n",
       "あ | a 0-500"},
      {"nothing after [#TRACKEND]", Note(480, a) + "[#TRACKEND]\n" + Note(480, i), "あ | a 0-500"},
      {"a tempo no song has",
       "[#SETTING]\nTempo=500000\n" + Note(480, a) + Note(480, i, "Tempo=\n") +
           Note(480, u, "Tempo=fast\n"),
       "あ い う | a 0-500 i 500-1000 M 1000-1500"
       " ! s.ust, line 2: a tempo of 500000 is no song's (10 to 1000 BPM); 120 BPM is used"
       " ! s.ust, line 13: a tempo of fast is no song's (10 to 1000 BPM); 120 BPM is used"},
  };
  for (const auto& c : cases) EXPECT_EQ(Summary(ReadUst(c.ust)), c.expected) << c.name;
}

TEST(UstReaderTest, SaysWhatMakesAScoreUnusable) {
  // "a negative length" fails because ParseNumber refuses a leading "-". "a length beyond any
  // song" parses but exceeds 3456000 ticks, an hour at 120 BPM, and so gets the same message.
  const struct {
    const char* name;
    std::string ust;
    std::string expected;
  } cases[] = {
      {"empty", "", "s.ust is empty"},
      {"a picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s,
       "s.ust is not a text file of an UTAU score (a NUL byte on line 3)"},
      {"not Shift_JIS", "[#SETTING]\n" + Note(480, "\x82\xA0\x85"),
       "s.ust, line 4: not Shift_JIS text"},
      {"UTF-8 without saying so", Note(480, "あ"), "s.ust, line 3: not Shift_JIS text"},
      {"not the UTF-8 it says", "[#SETTING]\nCharset=UTF-8\n" + Note(480, "\x82\xA0"),
       "s.ust, line 5: not UTF-8 text, as the file says it is"},
      {"no length", Note(480, "\x82\xA0") + "[#0001]\nLyric=a\n",
       "s.ust, line 4: the note has no length"},
      {"a word for a length", "[#0000]\nLyric=a\nLength=long\n",
       "s.ust, line 3: the note's length is not a number of ticks"},
      {"a negative length", "[#0000]\nLength=-480\n",
       "s.ust, line 2: the note's length is not a number of ticks"},
      {"a length beyond any song", "[#0000]\nLength=99999999999999999999\n",
       "s.ust, line 2: the note's length is not a number of ticks"},
      {"no notes", "[#VERSION]\nUST Version1.2\n[#SETTING]\nTempo=120\n[#TRACKEND]\n",
       "s.ust holds no notes"},
      {"not a score", "0 5000000 pau\n", "s.ust holds no notes"},
      {"only rests", Note(480, "R") + Note(480, "") + Note(480, "\x81\x5B"),
       "s.ust holds no sung note, only rests"},
  };
  for (const auto& c : cases) EXPECT_EQ(Summary(ReadUst(c.ust)), c.expected) << c.name;
}

}  // namespace
