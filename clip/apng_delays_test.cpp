/*
 * Checks the two delay helpers against each other's promises. WholeFrameDelays must return exact,
 * reduced fractions, and split only when the reduced fraction overflows 16 bits. DelaysFor must
 * add up to the asked seconds within 8 µs, or within 20 µs below 10 µs, using no more delays than
 * each case allows, and must hit decimal lengths exactly.
 */
#include "clip/apng_delays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(ApngDelays, WholeFramesAreExactAndSplitOnlyWhenTheFractionDoesNotFit) {
  struct Case {
    uint64_t frames;
    int32_t fps;
    std::vector<ApngDelay> delays;
  };
  // Worked case: 70001/30 does not reduce and 70001 exceeds 65535, so it becomes 2333 whole
  // seconds (69990 frames) and then the 11 frames left, 11/30. Likewise 2100000 frames at 30 is
  // 70000 s, given as 65535 + 4465.
  const Case cases[] = {
      {1, 30, {{1, 30}}},
      {3, 30, {{1, 10}}},
      {70000, 30, {{7000, 3}}},            // reduced, it fits
      {70001, 30, {{2333, 1}, {11, 30}}},  // whole seconds, then the frames left
      {uint64_t{30} * 70000, 30, {{65535, 1}, {4465, 1}}},
      {65536, 65535, {{1, 1}, {1, 65535}}},
      {65535, 65535, {{1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames at " + std::to_string(c.fps));
    EXPECT_EQ(WholeFrameDelays(c.frames, c.fps), c.delays);
  }
}

TEST(ApngDelays, ARestOfSecondsIsSaidToTheMicrosecondWithAsFewFramesAsFit) {
  struct Case {
    double seconds;
    int32_t fps;
    size_t most_delays;
  };
  const Case cases[] = {
      {0.01, 30, 1},      {7.0 / 600, 30, 1},   {1.011666666, 30, 1}, {2.345, 30, 2},
      {10800.0, 30, 2},   {1 / 65535.0, 30, 1}, {1e-9, 30, 1},        {0.999, 24, 1},
      {3600.5, 65535, 3}, {1.5, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.fps));
    const std::vector<ApngDelay> delays = DelaysFor(c.seconds, c.fps);
    EXPECT_LE(delays.size(), c.most_delays);
    double total = 0;
    for (const ApngDelay& delay : delays) {
      EXPECT_GT(delay.num, 0);
      EXPECT_GT(delay.den, 0);
      total += static_cast<double>(delay.num) / delay.den;
    }
    // Below 10 µs a wider margin is allowed: a positive 16-bit delay is at least 1/65535 s, about
    // 15 µs, so 1e-9 s cannot come closer.
    EXPECT_NEAR(total, c.seconds, c.seconds < 1e-5 ? 2e-5 : 8e-6);
  }
  // Decimal lengths come out exact.
  EXPECT_EQ(DelaysFor(0.01, 30), (std::vector<ApngDelay>{{1, 100}}));
  // 4/3 is 40 whole frames, and 607/600 is the 1.0116… s left, adding up to exactly 2.345.
  EXPECT_EQ(DelaysFor(2.345, 30), (std::vector<ApngDelay>{{4, 3}, {607, 600}}));
}

}  // namespace
