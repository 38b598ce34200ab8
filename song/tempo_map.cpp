/*
 * Converts ticks to seconds. Change only appends to changes_ and marks the map unsettled. The
 * first Seconds call after any change runs Settle, which sorts the changes, keeps the last of any
 * at one tick and sums the seconds at each segment's start.
 */
#include "song/tempo_map.h"

#include <algorithm>

TempoMap::TempoMap(double ticks_per_quarter) : ticks_per_quarter_(ticks_per_quarter) {
  Change(0, 120);
}

void TempoMap::Change(double tick, double bpm) {
  changes_.push_back({std::max(tick, 0.0), 60.0 / bpm / ticks_per_quarter_});
  settled_ = false;
}

void TempoMap::Settle() const {
  segments_ = changes_;
  std::stable_sort(segments_.begin(), segments_.end(),
                   [](const Segment& a, const Segment& b) { return a.tick < b.tick; });
  // Of changes at one tick, the last added holds.
  std::vector<Segment> unique;
  for (const Segment& segment : segments_) {
    if (!unique.empty() && unique.back().tick == segment.tick) unique.pop_back();
    unique.push_back(segment);
  }
  segments_ = std::move(unique);
  seconds_at_.assign(segments_.size(), 0);
  for (size_t i = 1; i < segments_.size(); ++i) {
    // Each segment starts at the previous start plus its ticks at the previous tempo. At 480 ticks
    // a quarter, 120 BPM is 1/960 s a tick, so a change at tick 960 starts at 1.0 s.
    seconds_at_[i] = seconds_at_[i - 1] + (segments_[i].tick - segments_[i - 1].tick) *
                                              segments_[i - 1].seconds_per_tick;
  }
  settled_ = true;
}

double TempoMap::Seconds(double tick) const {
  if (!settled_) Settle();
  const auto after = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                      [](double t, const Segment& s) { return t < s.tick; });
  const size_t i =
      after == segments_.begin() ? 0 : static_cast<size_t>(after - segments_.begin()) - 1;
  return seconds_at_[i] + (tick - segments_[i].tick) * segments_[i].seconds_per_tick;
}
