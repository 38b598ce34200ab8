#include "clip/apng_delays.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace {

constexpr uint64_t kMaxField = 0xFFFF;

ApngDelay Reduced(uint64_t num, uint64_t den) {
  const uint64_t divisor = std::gcd(num, den);
  if (divisor > 1) {
    num /= divisor;
    den /= divisor;
  }
  return {static_cast<uint16_t>(num), static_cast<uint16_t>(den)};
}

// The fraction of two 16-bit numbers closest to seconds (0 < seconds < 2): each denominator
// tried once, which takes well under a millisecond and happens once a clip.
ApngDelay ClosestFraction(double seconds) {
  uint64_t best_num = 0;
  uint64_t best_den = 1;
  double best_error = seconds;
  for (uint64_t den = 1; den <= kMaxField; ++den) {
    const auto num = static_cast<uint64_t>(std::llround(seconds * static_cast<double>(den)));
    if (num > kMaxField) break;
    const double error = std::abs(seconds - static_cast<double>(num) / static_cast<double>(den));
    if (error < best_error) {
      best_error = error;
      best_num = num;
      best_den = den;
    }
  }
  // A picture is never skipped: the shortest delay there is.
  if (best_num == 0) return {1, static_cast<uint16_t>(kMaxField)};
  return Reduced(best_num, best_den);
}

}  // namespace

std::vector<ApngDelay> WholeFrameDelays(uint64_t frames, int32_t fps) {
  const auto rate = static_cast<uint64_t>(fps);
  const uint64_t divisor = std::gcd(frames, rate);
  if (frames == 0) return {};
  if (frames / divisor <= kMaxField) return {Reduced(frames, rate)};
  // Too long for one fraction: whole seconds, as many as a delay holds, then the frames left.
  std::vector<ApngDelay> delays;
  for (uint64_t seconds = frames / rate; seconds > 0;) {
    const uint64_t piece = std::min(seconds, kMaxField);
    delays.push_back({static_cast<uint16_t>(piece), 1});
    seconds -= piece;
  }
  if (frames % rate != 0) delays.push_back(Reduced(frames % rate, rate));
  return delays;
}

std::vector<ApngDelay> DelaysFor(double seconds, int32_t fps) {
  const double rate = fps;
  // Whole frames while more than a second is left, so that the rest lies in [1 s, 1 s + 1 frame)
  // and a 16-bit fraction can say it finely.
  const double whole = seconds > 1 ? std::floor((seconds - 1) * rate) : 0;
  std::vector<ApngDelay> delays = WholeFrameDelays(static_cast<uint64_t>(whole), fps);
  delays.push_back(ClosestFraction(seconds - whole / rate));
  return delays;
}
