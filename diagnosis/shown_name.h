#pragma once

#include <optional>
#include <string>
#include <string_view>

// A file name as a message shows it: every character that a terminal or a box would act on
// instead of showing (C0 and C1 controls, DEL, the bidirectional overrides) and every byte that
// is not UTF-8 is written out as \xNN or \uNNNN, so a name cannot recolour or reorder the text
// around it. Every name a warning holds passes through here.
std::string ShownName(std::string_view name);

// The name read as Shift_JIS (CP932), in UTF-8, when it is well-formed Shift_JIS of the range
// names use (ASCII, kana, full-width letters and digits, a few symbols and the kanji common in
// part names); nothing otherwise. A zip made on a Japanese Windows stores names so.
std::optional<std::string> ShiftJisReading(std::string_view name);
