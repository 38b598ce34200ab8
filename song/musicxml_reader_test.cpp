/*
 * Checks the MusicXML and compressed MusicXML readers against scores built from string helpers.
 * Summary turns each reading into its sung lyrics with millisecond times, or into the English
 * problem for a file named "s". Score wraps Note, Lyric and Rest elements in a one-part score, one
 * measure a line. Most tests loop over a table of cases and stream each case's name into a
 * failure.
 */
#include "song/musicxml_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "song/song_file.h"
#include "song/zip_test_writer.h"

namespace {

// The sung lyrics as "text start-end" in milliseconds, or the problem in English.
std::string Summary(const SongReading& reading) {
  // Naming the file "s" makes every expected problem below begin with "s".
  if (!reading.ok()) return WithFile(reading.problem, "s").English();
  std::string text;
  for (const SungLyric& lyric : reading.lyrics) {
    // Rounding to whole milliseconds keeps float noise out of the compared text.
    text += (text.empty() ? "" : " | ") + lyric.text + " " +
            std::to_string(std::lround(lyric.start * 1000)) + "-" +
            std::to_string(std::lround(lyric.end * 1000));
  }
  return text;
}

// A note of the given pitch ("C4", "A#4" sharpens) and duration, with its other elements.
std::string Note(const std::string& pitch, int duration, const std::string& inside = "") {
  // Only the length decides the sharp: "A#4" has three characters, so it gets <alter>1</alter>
  // with step A and octave 4, and the middle character is never read.
  std::string alter = pitch.size() == 3 ? "<alter>1</alter>" : "";
  return "<note><pitch><step>" + pitch.substr(0, 1) + "</step>" + alter + "<octave>" +
         pitch.substr(pitch.size() - 1) + "</octave></pitch><duration>" + std::to_string(duration) +
         "</duration>" + inside + "</note>";
}

std::string Lyric(const std::string& text, const std::string& inside = "") {
  // The inside text follows the lyric's text, as an <extend/> does in the extend-line case.
  return "<lyric><syllabic>single</syllabic><text>" + text + "</text>" + inside + "</lyric>";
}

std::string Rest(int duration) {
  return "<note><rest/><duration>" + std::to_string(duration) + "</duration></note>";
}

// A one-part score of the measures' contents.
std::string Score(const std::vector<std::string>& measures) {
  std::string score =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE score-partwise PUBLIC "
      "\"-//x//DTD//EN\" \"partwise.dtd\">\n<score-partwise version=\"4.0\"><part-list>"
      "<score-part id=\"P1\"><part-name>Voice</part-name></score-part></part-list><part id=\"P1\">";
  // Each measure ends with a newline, so measure n lands on line n + 2.
  for (size_t i = 0; i < measures.size(); ++i)
    score += "<measure number=\"" + std::to_string(i + 1) + "\">" + measures[i] + "</measure>\n";
  return score + "</part></score-partwise>\n";
}

// One division a quarter makes each duration a count of quarters, 500 ms each at the default 120 a
// minute.
const std::string kDivisions1 = "<attributes><divisions>1</divisions></attributes>";

TEST(MusicXmlReaderTest, SingsTheNotesOfTheLyricsAtTheirTimes) {
  // In the chord case the top notes C5 and A#4 last two quarters, so each syllable lasts 1000 ms
  // although the note carrying its lyric lasts one. In the voice case the backup returns to 0 and
  // the forward takes voice 3 to quarter 1 (500 ms). Voice 3's note comes before voice 2's, so
  // voice 3 is sung, including its note at quarter 4 (2000 ms).
  const struct {
    const char* name;
    std::string score;
    std::string expected;
  } cases[] = {
      {"120 a minute until a tempo is given; rests are silence",
       Score({kDivisions1 + Note("C4", 1, Lyric("あ")) + Rest(1) + Note("D4", 2, Lyric("い"))}),
       "あ 0-500 | い 1000-2000"},
      // 60 a minute: one second a quarter. At quarter 2 the direction makes it 240: 0.25 s a
      // quarter, so the third note runs from 2 s to 2.5 s; the bare sound at quarter 4 (3 s)
      // makes it 30: two seconds a quarter.
      {"tempo bare in the measure and inside a direction",
       Score({"<sound tempo=\"60\"/>" + kDivisions1 + Note("C4", 1, Lyric("あ")) +
                  Note("C4", 1, Lyric("い")) +
                  "<direction><direction-type><words>fast</words></direction-type>"
                  "<sound tempo=\"240\"/></direction>" +
                  Note("C4", 2, Lyric("う")),
              "<sound tempo=\"30\"/>" + Note("C4", 1, Lyric("え"))}),
       "あ 0-1000 | い 1000-2000 | う 2000-2500 | え 2500-4500"},
      // Two divisions a quarter, then four: the half note of the second measure is 8 of them.
      {"divisions that change",
       Score({"<attributes><divisions>2</divisions></attributes>" + Note("C4", 2, Lyric("あ")),
              "<attributes><divisions>4</divisions></attributes>" + Note("C4", 8, Lyric("い")) +
                  Note("C4", 2, Lyric("う"))}),
       "あ 0-500 | い 500-1500 | う 1500-1750"},
      {"a tie: one note, sung once",
       Score({kDivisions1 + Note("C4", 2, "<tie type=\"start\"/>" + Lyric("あ")),
              Note("C4", 1, "<tie type=\"stop\"/><notations><tied type=\"stop\"/></notations>") +
                  Note("C4", 1, Lyric("い"))}),
       "あ 0-1500 | い 1500-2000"},
      {"a chord: its top note's time with whichever lyric it has",
       Score({kDivisions1 + Note("C4", 1, Lyric("あ")) + Note("C5", 2, "<chord/>") +
              Note("E4", 1, "<chord/>") + Rest(1) + Note("C4", 1, Lyric("い")) +
              Note("A#4", 2, "<chord/>")}),
       "あ 0-1000 | い 1000-2000"},
      {"voice 1 has no lyrics: the first voice that has; backup and forward move in time",
       Score({kDivisions1 + Note("C4", 4, "<voice>1</voice>") +
                  "<backup><duration>4</duration></backup>" +
                  "<forward><duration>1</duration><voice>3</voice></forward>" +
                  Note("C4", 1, "<voice>3</voice>" + Lyric("あ")) +
                  "<backup><duration>2</duration></backup>" +
                  Note("C4", 2, "<voice>2</voice>" + Lyric("い")),
              Note("C4", 1, "<voice>3</voice>" + Lyric("う"))}),
       "あ 500-1000 | う 2000-2500"},
      {"voice 1 is sung when it has lyrics, wherever it stands",
       Score({kDivisions1 + Note("C4", 2, "<voice>2</voice>" + Lyric("い")) +
              "<backup><duration>2</duration></backup>" +
              Note("C4", 1, "<voice>1</voice>" + Lyric("あ"))}),
       "あ 0-500"},
      {"syllables, the first verse, and grace notes that take no time",
       Score({kDivisions1 +
              Note("C4", 1,
                   "<lyric number=\"2\"><text>え</text></lyric><lyric number=\"1\">"
                   "<syllabic>begin</syllabic><text>あ</text></lyric>") +
              "<note><grace/><pitch><step>D</step><octave>4</octave></pitch>" + Lyric("お") +
              "</note>" +
              Note("C4", 1, "<lyric><syllabic>middle</syllabic><text>い</text></lyric>") +
              Note("C4", 1, "<lyric><syllabic>end</syllabic><text>う</text></lyric>")}),
       "あ 0-500 | い 500-1000 | う 1000-1500"},
      {"an extend line and a slur continue a note; a note without a lyric outside them is silent",
       Score({kDivisions1 + Note("C4", 1, Lyric("あ", "<extend/>")) + Note("D4", 1) +
                  Note("E4", 1, "<lyric><extend type=\"stop\"/></lyric>") + Note("C4", 1),
              Note("C4", 1, Lyric("い") + "<notations><slur type=\"start\"/></notations>") +
                  Note("D4", 1) + Note("E4", 1, "<notations><slur type=\"stop\"/></notations>") +
                  Note("C4", 1)}),
       "あ 0-1500 | い 2000-3500"},
  };
  // In the extend-line case D4 and E4 carry あ on to 1500 ms and the bare C4 is silent; the slur
  // carries い from 2000 to 3500 ms.
  for (const auto& c : cases) EXPECT_EQ(Summary(ReadMusicXml(c.score)), c.expected) << c.name;
}

// The part list orders P3, P2, P1, the reverse of the parts' order. P3 has no lyrics, so P2 is
// sung, and its tempo of 60 gives 1000 ms, which tells it apart from P1's 500.
TEST(MusicXmlReaderTest, SingsTheFirstPartOfThePartListThatHasLyrics) {
  const std::string part = "<measure><attributes><divisions>1</divisions></attributes>";
  const std::string score =
      "<score-partwise><part-list><score-part id=\"P3\"/><score-part id=\"P2\"/>"
      "<score-part id=\"P1\"/></part-list>"
      "<part id=\"P1\">" +
      part + Note("C4", 1, Lyric("あ")) +
      "</measure></part>"
      "<part id=\"P2\">" +
      part + "<sound tempo=\"60\"/>" + Note("C4", 1, Lyric("い")) +
      "</measure></part>"
      "<part id=\"P3\">" +
      part + Note("C4", 1) + "</measure></part></score-partwise>";
  EXPECT_EQ(Summary(ReadMusicXml(score)), "い 0-1000");
}

// Line numbers count the text's newlines. The expectations show that a lyric on a zero-length note
// and a lyric "R" leave no part with lyrics.
TEST(MusicXmlReaderTest, NamesWhatMakesAFileUnusable) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"PK\x03\x04 binary", "s, line 1: not well-formed XML (text outside the root element)"},
      {"<score-partwise>\n<part>", "s, line 2: not well-formed XML (<part> is never closed)"},
      {"<opus/>", "s is not a MusicXML score (its root element is <opus>)"},
      {"<score-timewise/>", "s is a timewise MusicXML score, which this program does not read"},
      {Score({kDivisions1 + Note("C4", 1) + Rest(1)}), "s has no part with lyrics"},
      {Score({kDivisions1 + Note("C4", 0, Lyric("あ")) + Note("C4", 1, Lyric("R"))}),
       "s has no part with lyrics"},
      {Score({"<attributes><divisions>0</divisions></attributes>"}),
       "s, line 3: <divisions> holds \"0\", not a number this program can use"},
      {Score({kDivisions1 + Note("C4", -1, Lyric("あ"))}),
       "s, line 3: <duration> holds \"-1\", not a number this program can use"},
      {Score({"<sound tempo=\"fast\"/>"}),
       "s, line 3: <sound> holds \"fast\", not a number this program can use"},
  };
  for (const auto& c : cases) EXPECT_EQ(Summary(ReadMusicXml(c.text)), c.expected) << c.text;
}

TEST(MusicXmlReaderTest, ReadsTheScoreOfACompressedFile) {
  const std::string score = Score({kDivisions1 + Note("C4", 1, Lyric("あ"))});
  const std::string other = Score({kDivisions1 + Note("C4", 1, Lyric("い"))});
  const std::string container =
      "<container><rootfiles><rootfile full-path=\"scores/song.musicxml\" "
      "media-type=\"application/vnd.recordare.musicxml+xml\"/><rootfile full-path=\"other.xml\"/>"
      "</rootfiles></container>";
  const std::string named =
      test_zip::Zip({{"mimetype", "application/vnd.recordare.musicxml", false},
                     {"other.xml", other},
                     {"META-INF/container.xml", container},
                     {"scores/song.musicxml", score}});
  EXPECT_EQ(Summary(ReadSongFile("song.MXL", named)), "あ 0-500");
  // Without a container, META-INF/x.xml and a.txt are passed over for b.musicxml.
  EXPECT_EQ(Summary(ReadMxl(test_zip::Zip(
                {{"META-INF/x.xml", other}, {"a.txt", other}, {"b.musicxml", score}}))),
            "あ 0-500");

  std::string wrong_crc = test_zip::Zip({{"s.musicxml", score, false}});
  // Overwriting one byte of the archive is expected to fail s.musicxml's CRC check.
  wrong_crc[200] = 'x';
  const struct {
    const char* name;
    std::string bytes;
    std::string expected;
  } damaged[] = {
      {"no zip", score, "s is not a zip archive"},
      {"cut short", named.substr(0, named.size() / 2), "s is not a zip archive"},
      {"a CRC that is wrong", wrong_crc, "s, byte 0: s.musicxml in the zip archive is damaged"},
      {"no score inside", test_zip::Zip({{"readme.txt", score}}), "s holds no MusicXML score"},
      {"a score that is not XML", test_zip::Zip({{"s.xml", "{}"}}),
       "s, line 1: not well-formed XML (text outside the root element)"},
  };
  for (const auto& c : damaged) EXPECT_EQ(Summary(ReadMxl(c.bytes)), c.expected) << c.name;
}

// A score a converter wrote: eight quarter notes at 120 a minute in 960 divisions, a tempo
// given twice at the start, and a whole rest.
TEST(MusicXmlReaderTest, ReadsAConvertersScore) {
  std::ifstream file(LQX_SONG_TESTDATA "/doremi.musicxml", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A missing file gives no bytes and stops the test here instead of failing as a mismatch.
  ASSERT_FALSE(bytes.empty());
  // Each lyric after the first starts 60 ms before its half-second beat, the kConsonantLead value,
  // and the first cannot start before 0.
  EXPECT_EQ(Summary(ReadMusicXml(bytes)),
            "ど 0-500 | れ 440-1000 | み 940-1500 | ふぁ 1440-2000 | そ 1940-2500 | "
            "ら 2440-3000 | し 2940-3500 | ど 3440-4000");
}

// Lowercase .musicxml and capital .XML endings both count as song files.
TEST(MusicXmlReaderTest, TheSongFileEndingsChooseIt) {
  const std::string score = Score({kDivisions1 + Note("C4", 1, Lyric("あ"))});
  for (const char* name : {"a.musicxml", "b.XML"}) {
    EXPECT_TRUE(IsSongFileName(name));
    EXPECT_EQ(Summary(ReadSongFile(name, score)), "あ 0-500") << name;
  }
}

}  // namespace
