#include "song/mouth_track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The track as "ms symbol text" entries.
std::string Summary(const MouthTrack& track) {
  std::string text;
  for (const MouthChange& change : track.changes) {
    text += (text.empty() ? "" : " | ") + std::to_string(std::lround(change.time * 1000)) + " " +
            change.symbol + (change.text.empty() ? "" : " " + change.text);
  }
  return text;
}

TEST(MouthTrackTest, OneChangePerShapeMovedEarlierByTheLead) {
  const std::vector<TimedPhoneme> song = {
      {0.0, 1.0, "pau", {}}, {1.0, 1.2, "k", {}},   {1.2, 1.5, "a", {}}, {1.5, 1.8, "A", {}},
      {1.8, 1.9, "cl", {}},  {1.9, 2.0, "sil", {}}, {2.5, 3.0, "N", {}},
  };
  const struct {
    int lead_ms;
    std::string expected;
  } cases[] = {
      // Devoiced "A" continues "a"; "cl" and "sil" are one closed mouth; a gap closes the mouth.
      {0, "0 - pau | 1000 k k | 1200 a a | 1800 - cl | 2500 N\\ N | 3000 -"},
      {100, "0 - pau | 900 k k | 1100 a a | 1700 - cl | 2400 N\\ N | 2900 -"},
      // Changes moved before 0 happen at 0, and only the last of them is seen.
      {1100, "0 k k | 100 a a | 700 - cl | 1400 N\\ N | 1900 -"},
      {1300, "0 a a | 500 - cl | 1200 N\\ N | 1700 -"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Summary(MakeMouthTrack(song, c.lead_ms)), c.expected) << "lead " << c.lead_ms;
  }
}

TEST(MouthTrackTest, StartsClosedAndNamesEachUnknownPhonemeOnce) {
  const MouthTrack track = MakeMouthTrack(
      {{0.5, 1.0, "a", {}}, {1.0, 1.5, "xx", {}}, {1.5, 2.0, "q", {}}, {2.0, 2.5, "xx", {}}}, 0);
  EXPECT_EQ(Summary(track), "0 - | 500 a a | 1000 - xx");
  EXPECT_EQ(track.unknown, (std::vector<std::string>{"xx", "q"}));
}

}  // namespace
