#pragma once

#include <cstdint>
#include <vector>

// How long an animated PNG shows a frame: delay_num / delay_den seconds, two 16-bit numbers.
struct ApngDelay {
  uint16_t num = 0;
  uint16_t den = 1;
  bool operator==(const ApngDelay&) const = default;
};

// The delays, reduced, that show one picture for exactly frames frames at fps (1..65535): one
// delay, or several when the fraction does not fit 16 bits.
std::vector<ApngDelay> WholeFrameDelays(uint64_t frames, int32_t fps);

// The delays that show one picture for seconds (> 0): whole frames while more than a second is
// left, then the rest as the 16-bit fraction closest to it (exact for the decimal lengths of
// songs, else within 8 microseconds).
std::vector<ApngDelay> DelaysFor(double seconds, int32_t fps);
