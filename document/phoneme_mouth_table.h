#pragma once

#include <string_view>

// Which mouth image the player shows for each phoneme symbol (X-SAMPA) of the Japanese
// singing-synthesis phoneme set. The rows follow no rule; they are written in this order. A
// backslash or apostrophe is part of the symbol, and symbols differing in case are different.
struct PhonemeMouth {
  std::string_view symbol;
  std::string_view image_name;
};

// clang-format off
inline constexpr PhonemeMouth PhonemeMouthTable[] = {
    {"a",     "a"},
    {"i",     "i"},
    {"M",     "u"},
    {"e",     "e"},
    {"o",     "o"},
    {"k",     "xo"},
    {"k'",    "i"},
    {"g",     "xo"},
    {"g'",    "i"},
    {"N",     "nn"},
    {"N'",    "nn"},
    {"s",     "xo"},
    {"S",     "i"},
    {"z",     "i"},
    {"Z",     "i"},
    {"t",     "xo"},
    {"t'",    "xo"},
    {"ts",    "xo"},
    {"tS",    "i"},
    {"d",     "xo"},
    {"d'",    "xo"},
    {"dz",    "xo"},
    {"dZ",    "i"},
    {"n",     "nn"},
    {"J",     "nn"},
    {"h",     "xo"},
    {"h\\",   "xo"},
    {"C",     "xo"},
    {"p\\",   "xo"},
    {"p\\'",  "xo"},
    {"b",     "nn"},
    {"b'",    "nn"},
    {"p",     "nn"},
    {"p'",    "nn"},
    {"m",     "nn"},
    {"m'",    "nn"},
    {"j",     "xo"},
    {"4",     "u"},
    {"4'",    "i"},
    {"w",     "xo"},
    {"N\\",   "nn"},
};
// clang-format on

// The mouth image for a phoneme symbol that has no row.
inline constexpr std::string_view kDefaultMouthImage = "nn";
