#include "shell/run_guarded.h"

#include <exception>

#include "shell/boxes.h"

void RunGuarded(const std::function<void()>& handler, const ShowBox& show_box) {
  // Nothing may be thrown through a toolkit's event dispatch, and the user should see what went
  // wrong.
  try {
    handler();
  } catch (const std::exception& error) {
    show_box(UnexpectedErrorMessage(error.what()));
  } catch (...) {
    show_box(UnexpectedErrorMessage(""));
  }
}
