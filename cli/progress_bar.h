#pragma once

#include <functional>
#include <ostream>
#include <string>

// A progress line for long jobs on the command line: after the first second, on a terminal, one
// line redrawn in place ("[######........................]  20%  5.4 / 27.0 s") at most ten
// times a second. A job that ends within a second, a quiet run and output that goes to a file or
// a pipe get nothing at all, so that logs stay clean.
class ProgressBar {
 public:
  // Seconds from any fixed moment; the tests give their own.
  using Clock = std::function<double()>;
  static double SteadySeconds();

  // The job starts now.
  ProgressBar(std::ostream& err, bool on_terminal, bool quiet, Clock clock = SteadySeconds);
  // A drawn line that Finish did not end is ended, so that an error said after it starts a line
  // of its own.
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Update(double done_seconds, double total_seconds);
  // The job is done: a line that was drawn shows it complete and is ended.
  void Finish();

 private:
  void Draw(double done_seconds, double total_seconds);

  std::ostream& err_;
  bool shown_;
  Clock clock_;
  double start_;
  double last_draw_ = 0;
  double total_ = -1;  // the last total given; negative before the first Update
  size_t drawn_width_ = 0;
  bool drawn_ = false;
  bool ended_ = false;
};
