#pragma once

#include <optional>
#include <string>
#include <string_view>

// Shift_JIS text as Windows writes it (code page 932, with the NEC and IBM extensions) in
// UTF-8; nothing when the bytes are not such text: a lead byte without its trail, or a code that
// is no character.
std::optional<std::string> DecodeCp932(std::string_view bytes);
