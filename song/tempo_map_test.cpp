#include "song/tempo_map.h"

#include <gtest/gtest.h>

namespace {

TEST(TempoMapTest, TicksBecomeSecondsThroughEveryChange) {
  // 480 ticks a quarter. 120 BPM: 0.5 s a quarter until tick 960 (1.0 s); 60 BPM: 1 s a quarter
  // until tick 1920 (3.0 s); 240 BPM: 0.25 s a quarter on.
  TempoMap map(480);
  map.Change(1920, 240);  // out of order, as MIDI tracks give them
  map.Change(960, 90);
  map.Change(960, 60);  // the later of two at one tick holds
  const struct {
    double tick;
    double seconds;
  } cases[] = {{0, 0},      {480, 0.5},   {960, 1.0},   {1440, 2.0},
               {1920, 3.0}, {2400, 3.25}, {2160, 3.125}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(map.Seconds(c.tick), c.seconds) << c.tick;
  map.Change(0, 60);  // a change at 0 replaces the default
  EXPECT_DOUBLE_EQ(map.Seconds(960), 2.0);
}

}  // namespace
