#include "shell/run_guarded.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "shell/boxes.h"

namespace {

// An escaped exception becomes one error box with its message and goes no further; a handler
// that returns shows nothing.
TEST(RunGuarded, ShowsWhatEscapesAsAnErrorBox) {
  const struct {
    std::function<void()> handler;
    std::vector<ShellMessage> shown;
  } cases[] = {
      {[] {}, {}},
      {[] { throw std::runtime_error("disk on fire"); }, {UnexpectedErrorMessage("disk on fire")}},
      {[] { throw 42; }, {UnexpectedErrorMessage("")}},
  };
  for (const auto& [handler, shown] : cases) {
    std::vector<ShellMessage> boxes;
    EXPECT_NO_THROW(
        RunGuarded(handler, [&boxes](const ShellMessage& box) { boxes.push_back(box); }));
    EXPECT_EQ(boxes, shown);
  }
}

}  // namespace
