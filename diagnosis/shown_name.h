#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/shown_text.h"

// The name read as Shift_JIS (CP932), in UTF-8, when it is well-formed Shift_JIS of the range
// names use (ASCII, kana, full-width letters and digits, a few symbols and the kanji common in
// part names); nothing otherwise. A zip made on a Japanese Windows stores names so.
std::optional<std::string> ShiftJisReading(std::string_view name);
