#pragma once

#include <functional>
#include <string_view>

// Where written bytes go: a file being saved, standard output, a string in a test. It takes one
// piece at a time and returns false once it can take nothing more; the writer stops there.
using ByteSink = std::function<bool(std::string_view)>;
