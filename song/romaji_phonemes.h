#pragma once

#include <optional>
#include <string_view>

// The mouth shape's symbol for silence: a closed mouth.
inline constexpr std::string_view kSilenceSymbol = "-";

// How a singing synthesiser's romaji phoneme is written in the document's X-SAMPA symbols.
struct RomajiPhoneme {
  std::string_view romaji;
  std::string_view symbol;  // kSilenceSymbol for a pause, a breath or a closure
};

// Every romaji phoneme this program knows, each with its symbol.
extern const RomajiPhoneme kRomajiPhonemes[];
extern const size_t kRomajiPhonemeCount;

// The symbol of a romaji phoneme; nothing for a phoneme the table does not hold.
std::optional<std::string_view> SymbolOfRomaji(std::string_view romaji);
