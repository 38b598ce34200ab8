/*
 * Tests SingScore through Summary, which lists its phonemes as "start-end symbol" in milliseconds.
 * The tests cover consonant timing, vowels that continue, lyrics it cannot read, phonemes at
 * awkward times and many unknown lyrics.
 */
#include "song/score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The phonemes as "start-end symbol" in milliseconds.
std::string Summary(const SongReading& reading) {
  std::string text;
  for (const TimedPhoneme& p : reading.phonemes) {
    text += (text.empty() ? "" : " | ") + std::to_string(std::lround(p.start * 1000)) + "-" +
            std::to_string(std::lround(p.end * 1000)) + " " + p.symbol;
  }
  return text;
}

// For た after the 80 ms あ, the consonant would start at 1.08 − 0.06 = 1.02 s, but the middle of あ
// is 1.04 s, so t starts there and あ is cut to 1040 ms. After さ, the 20 ms rest has its middle at
// 0.51 s, so S starts there.
TEST(ScoreTest, VowelsOnTheNoteConsonantsBeforeItNeverBeforeTheMiddleOfTheNoteBefore) {
  const struct {
    const char* name;
    std::vector<ScoreNote> notes;
    std::string expected;
  } cases[] = {
      {"a consonant 60 ms early, into the rest before; a vowel alone on its note",
       {{1.0, 1.5, "か"}, {1.5, 2.0, "い"}, {3.0, 3.5, "ん"}},
       "940-1000 k | 1000-1500 a | 1500-2000 i | 3000-3500 N\\"},
      {"never before the middle of a short note before",
       {{1.0, 1.08, "あ"}, {1.08, 1.5, "た"}},
       "1000-1040 a | 1040-1080 t | 1080-1500 a"},
      {"nor before the middle of a short rest before, nor before the song",
       {{0.0, 0.5, "さ"}, {0.52, 1.0, "し"}},
       "0-500 a | 510-520 S | 520-1000 i"},
      {"ー, - and no lyric continue the vowel; after a rest they are silent",
       {{0, 0.5, "お"}, {0.5, 1, "ー"}, {1, 1.5, "-"}, {1.5, 2, ""}, {2, 2.5, "R"}, {2.5, 3, "ー"}},
       "0-500 o | 500-1000 o | 1000-1500 o | 1500-2000 o"},
      {"katakana, half width, pairs, romaji, a breath",
       {{1, 2, "キャ"}, {2, 3, "ｶﾞ"}, {3, 4, "ﾊﾟ"}, {4, 5, "息"}, {5, 6, "shi"}, {6, 7, "ふぁ"}},
       "940-1000 k' | 1000-1940 a | 1940-2000 g | 2000-2940 a | 2940-3000 p | 3000-4000 a | "
       "4940-5000 S | 5000-5940 i | 5940-6000 p\\ | 6000-7000 a"},
      {"a lyric of two syllables shares its note; っ is a short silence",
       {{1, 2, "さん"}, {2, 3, "かっ"}},
       "940-1000 s | 1000-1500 a | 1500-1940 N\\ | 1940-2000 k | 2000-2500 a | 2500-3000 -"},
      {"overlapping notes: the later starts where the earlier ends",
       {{0, 1, "あ"}, {0.5, 1.5, "い"}},
       "0-1000 a | 1000-1500 i"},
  };
  for (const auto& c : cases) {
    const SongReading reading = SingScore(c.notes);
    EXPECT_EQ(Summary(reading), c.expected) << c.name;
    // Every lyric here can be read, so no warning is expected.
    EXPECT_TRUE(reading.warnings.empty()) << c.name;
  }
}

TEST(ScoreTest, LyricsWithoutKanaAreSilentAndListedOnceWhileLyricsFollowTheNotes) {
  const SongReading reading =
      SingScore({{0, 1, "愛"}, {1, 2, "la"}, {2, 3, "か"}, {3, 4, "愛"}, {4, 5, "ー"}});
  // The la silence is cut to 1940 ms by か's early consonant. ー after the second 愛 gives nothing,
  // because no vowel goes on after an unknown lyric.
  EXPECT_EQ(Summary(reading), "0-1000 - | 1000-1940 - | 1940-2000 k | 2000-3000 a | 3000-4000 -");
  ASSERT_EQ(reading.warnings.size(), 1u);
  EXPECT_EQ(WithFile(reading.warnings[0], "s.ust").English(),
            "s.ust: lyrics without kana, sung as a closed mouth: 愛 la");
  ASSERT_EQ(reading.lyrics.size(), 4u);
  EXPECT_EQ(reading.lyrics[2], (SungLyric{1.94, 3, "か"}));
}

// Parts of a note computed by adding rounded durations would overlap by a rounding step at
// times such as ticks make; each part ends exactly where the next starts.
TEST(ScoreTest, PhonemesNeverOverlapAtAwkwardTimes) {
  // Starts step 7.3 ms and notes last one to five 1/480 s ticks. かな's k a n a splits its note into
  // thirds at these times.
  for (int k = 1; k < 300; ++k) {
    const double start = 0.0073 * k;
    const double end = start + (1 + k % 5) / 480.0;
    const SongReading reading = SingScore({{0, start, "あ"}, {start, end, "かな"}});
    for (size_t i = 1; i < reading.phonemes.size(); ++i) {
      ASSERT_GE(reading.phonemes[i].start, reading.phonemes[i - 1].end) << start << " " << end;
    }
  }
}

// A score of many different lyrics without kana lists each once, in order, without searching the
// list for every note: searching it made a hostile file of 65536 such lyrics take half a minute.
TEST(ScoreTest, ManyUnknownLyricsAreListedOnceInOrder) {
  std::vector<ScoreNote> notes;
  notes.reserve(30001);
  for (int i = 0; i < 30000; ++i) {
    notes.push_back({i * 0.1, i * 0.1 + 0.05, "x" + std::to_string(i)});
  }
  // Repeating x0 at the end checks that a lyric already listed is not added again.
  notes.push_back({3e3, 3e3 + 1, "x0"});
  const SongReading reading = SingScore(notes);
  ASSERT_EQ(reading.warnings.size(), 1u);
  const std::string list = reading.warnings[0].values()[0].shown;
  EXPECT_TRUE(list.starts_with("x0 x1 x2 ")) << list.substr(0, 20);
  EXPECT_TRUE(list.ends_with(" x29999"));
  // 30000 distinct lyrics joined by spaces give 29999 spaces, so the repeated x0 added none.
  EXPECT_EQ(std::count(list.begin(), list.end(), ' '), 29999);
}

}  // namespace
