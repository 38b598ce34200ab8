/*
 * Tests the bar through a fake clock that the test moves by hand, reading what the bar writes into
 * a string stream.
 */
#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct FakeClock {
  double now = 100;
  ProgressBar::Clock Clock() {
    // The lambda captures this, so each bar sees now as the test changes it; the clock must
    // outlive the bar.
    return [this] { return now; };
  }
};

TEST(ProgressBar, NothingIsShownQuietlyOffATerminalOrForAJobOfUnderASecond) {
  struct Case {
    bool on_terminal;
    bool quiet;
    double seconds;  // how long the job takes
  };
  // Each case is one way to stay silent: off a terminal, quiet, and a 0.99-second job whose every
  // update and Finish fall before the first second.
  for (const Case c : {Case{false, false, 30}, Case{true, true, 30}, Case{true, false, 0.99}}) {
    FakeClock clock;
    std::ostringstream err;
    {
      ProgressBar bar(err, c.on_terminal, c.quiet, clock.Clock());
      for (double t = 0; t <= c.seconds; t += 0.05) {
        clock.now = 100 + t;
        bar.Update(t, c.seconds);
      }
      bar.Finish();
    }
    EXPECT_EQ(err.str(), "") << c.on_terminal << c.quiet << c.seconds;
  }
}

TEST(ProgressBar, AfterASecondOneLineIsRedrawnAtMostTenTimesASecond) {
  FakeClock clock;
  std::ostringstream err;
  ProgressBar bar(err, true, false, clock.Clock());
  const auto update_at = [&](double t, double done, double total) {
    clock.now = 100 + t;
    bar.Update(done, total);
  };
  update_at(0.5, 5, 27);
  EXPECT_EQ(err.str(), "");
  update_at(1.0, 12.34, 27);
  EXPECT_EQ(err.str(), "\r[#############.................]  45%  12.3 / 27.0 s");
  err.str("");
  // 1.09 is within 0.1 s of the draw at 1.0, so there is no redraw.
  update_at(1.09, 13, 27);
  EXPECT_EQ(err.str(), "");
  update_at(1.2, 13, 27);
  EXPECT_EQ(err.str(), "\r[##############................]  48%  13.0 / 27.0 s");
  err.str("");
  // A shorter line covers the rest of the longer one before it.
  update_at(1.4, 3, 9);
  // " 3.0 / 9.0" is two characters shorter than " 13.0 / 27.0", so two spaces pad it.
  EXPECT_EQ(err.str(), "\r[##########....................]  33%  3.0 / 9.0 s  ");
  err.str("");
  bar.Finish();
  EXPECT_EQ(err.str(), "\r[##############################] 100%  9.0 / 9.0 s\n");
}

TEST(ProgressBar, ALineLeftUnfinishedIsEndedAndAJobPastASecondShowsItsEnd) {
  FakeClock clock;
  std::ostringstream err;
  {
    ProgressBar bar(err, true, false, clock.Clock());
    clock.now += 2;
    bar.Update(1, 4);
  }
  // Without Finish, the destructor ends the partial line with a newline and does not fill the bar.
  EXPECT_EQ(err.str(), "\r[#######.......................]  25%  1.0 / 4.0 s\n");

  // Updates only within the first second, the end after it: the end is shown.
  err.str("");
  // This bar starts at the clock's current time, so its update at 0 s is held back. Finish at 1.5
  // s still draws, because a total was given.
  ProgressBar bar(err, true, false, clock.Clock());
  bar.Update(3.9, 4);
  clock.now += 1.5;
  bar.Finish();
  EXPECT_EQ(err.str(), "\r[##############################] 100%  4.0 / 4.0 s\n");
}

}  // namespace
