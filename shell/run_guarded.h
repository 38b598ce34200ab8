#pragma once

#include <functional>

#include "shell/dialogs.h"

// Shows a box modally over the window.
using ShowBox = std::function<void(const ShellMessage& message)>;

// Runs an event handler of a window; an exception that escapes it is shown through show_box as
// an error box captioned "LQXGenerator" with the exception's message (empty for one that is no
// std::exception) and goes no further, so the window stays usable.
void RunGuarded(const std::function<void()>& handler, const ShowBox& show_box);
