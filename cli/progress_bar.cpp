/*
 * Draws the progress line on err from the times the job reports, timing each draw on its own
 * clock. Nothing is drawn until kQuietStartSeconds have passed since construction, and after that
 * at most one redraw per kRedrawSeconds. Update keeps the last total so Finish can draw the bar
 * full. Once ended_ is set, every later call does nothing and the destructor adds no newline.
 */
#include "cli/progress_bar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// A job that ends sooner shows no progress at all.
constexpr double kQuietStartSeconds = 1.0;
constexpr double kRedrawSeconds = 0.1;
constexpr int kCells = 30;

}  // namespace

double ProgressBar::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ProgressBar::ProgressBar(std::ostream& err, bool on_terminal, bool quiet, Clock clock)
    : err_(err), shown_(on_terminal && !quiet), clock_(std::move(clock)), start_(clock_()) {}

ProgressBar::~ProgressBar() {
  if (drawn_ && !ended_) err_ << '\n' << std::flush;
}

void ProgressBar::Update(double done_seconds, double total_seconds) {
  if (!shown_ || ended_) return;
  total_ = total_seconds;
  const double now = clock_();
  // Within the first second nothing is drawn, but total_ is already kept for Finish.
  if (now - start_ < kQuietStartSeconds) return;
  // last_draw_ starts at 0, so the first draw is never held back.
  if (drawn_ && now - last_draw_ < kRedrawSeconds) return;
  last_draw_ = now;
  Draw(done_seconds, total_seconds);
}

void ProgressBar::Finish() {
  if (!shown_ || ended_) return;
  // With nothing drawn yet, Finish draws only when a total was given and the quiet second is over.
  if (!drawn_ && (total_ < 0 || clock_() - start_ < kQuietStartSeconds)) return;
  Draw(total_, total_);
  err_ << '\n' << std::flush;
  ended_ = true;
}

void ProgressBar::Draw(double done_seconds, double total_seconds) {
  const double total = std::max(total_seconds, 0.0);
  const double done = std::clamp(done_seconds, 0.0, total);
  // A total of 0 or less shows as complete.
  const double fraction = total > 0 ? done / total : 1.0;
  // Example: 12.34 of 27 is 0.457, giving 13 cells and 45%.
  const int cells = static_cast<int>(std::floor(fraction * kCells));
  std::string line = "\r[" + std::string(cells, '#') + std::string(kCells - cells, '.') + "]";
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, " %3d%%  %.1f / %.1f s",
                static_cast<int>(std::floor(fraction * 100)), done, total);
  line += numbers;
  // Spaces over what a longer line drawn before would leave.
  const size_t width = line.size();
  if (width < drawn_width_) line.append(drawn_width_ - width, ' ');
  drawn_width_ = width;
  err_ << line << std::flush;
  drawn_ = true;
}
