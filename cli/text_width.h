#pragma once

#include <string_view>

// The number of terminal columns a UTF-8 text takes: two for East Asian wide and full-width
// characters (kana, kanji, full-width forms), one for every other character and malformed byte.
size_t DisplayWidth(std::string_view text);
