#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string_view>

// The keywords that give a part image its role. A piece belongs to a set when it equals one of
// its words byte for byte: no case folding, no trimming, no width normalisation.
using WordSet = std::span<const std::string_view>;

inline bool IsWordOf(WordSet words, std::string_view piece) {
  return std::find(words.begin(), words.end(), piece) != words.end();
}

namespace part_words {

// Category words, tested on the first piece.
inline constexpr std::string_view kBase[]  = {"base", "back", "ベース", "body", "後", "体"};
inline constexpr std::string_view kFore[]  = {"fore", "front", "前"};
inline constexpr std::string_view kEye[]   = {"eye", "目"};
inline constexpr std::string_view kMouth[] = {"mouth", "口"};

// Eye state words, tested on the second piece of an eye name.
inline constexpr std::string_view kOpen[]      = {"open", "normal", "開目", "通常"};
inline constexpr std::string_view kThin[]      = {"thin", "薄目"};
inline constexpr std::string_view kClose[]     = {"close", "閉目"};
inline constexpr std::string_view kDarkOpen[]  = {"opendark", "dark", "開目(暗)", "ノーハイライト"};
inline constexpr std::string_view kDarkThin[]  = {"thindark", "薄目(暗)"};

// Mouth shape words, tested on the second piece of a mouth name.
inline constexpr std::string_view kMouthA[]  = {"a", "あ"};
inline constexpr std::string_view kMouthAA[] = {"aa", "ああ", "あぁ"};
inline constexpr std::string_view kMouthI[]  = {"i", "い"};
inline constexpr std::string_view kMouthU[]  = {"u", "う"};
inline constexpr std::string_view kMouthE[]  = {"e", "え"};
inline constexpr std::string_view kMouthO[]  = {"o", "お"};
inline constexpr std::string_view kMouthXO[] = {"xo", "ぉ"};
inline constexpr std::string_view kMouthNN[] = {"n", "nn", "ん"};
inline constexpr std::string_view kMouthPreview[] = {"normal", "close", "通常", "閉口"};

}  // namespace part_words
