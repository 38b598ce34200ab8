#pragma once

#include <vector>

// Score time in ticks to seconds, through a score's tempo changes.
class TempoMap {
 public:
  // ticks_per_quarter > 0; the tempo is 120 quarter notes a minute until the first change.
  explicit TempoMap(double ticks_per_quarter);

  // From this tick on, the tempo is bpm quarter notes a minute. Changes may come in any order;
  // of two at one tick the later one added holds.
  void Change(double tick, double bpm);

  // The time of a tick in seconds.
  double Seconds(double tick) const;

 private:
  struct Segment {
    double tick;
    double seconds_per_tick;
  };
  void Settle() const;

  double ticks_per_quarter_;
  std::vector<Segment> changes_;
  // Sorted changes with the seconds at each, made on first use.
  mutable std::vector<Segment> segments_;
  mutable std::vector<double> seconds_at_;
  mutable bool settled_ = false;
};
