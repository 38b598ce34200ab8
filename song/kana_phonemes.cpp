#include "song/kana_phonemes.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "base/utf8.h"
#include "song/romaji_phonemes.h"

// clang-format off
const KanaPhonemes kKanaPhonemes[] = {
#include "song/kana_phonemes.inc"
};
// clang-format on
const size_t kKanaPhonemeCount = std::size(kKanaPhonemes);

namespace {

constexpr std::string_view kLongMark = "ー";

// Half-width katakana (U+FF66..U+FF9D) as full-width hiragana, voicing marks joined where they
// make one kana; 0 for a character that has none.
constexpr std::u32string_view kHalfWidthKana =
    U"をぁぃぅぇぉゃゅょっーあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも"
    U"やゆよらりるれろわん";

// The code points of UTF-8 text; a byte that is not UTF-8 stands for itself as U+FFFD.
std::u32string CodePoints(std::string_view text) {
  std::u32string points;
  for (size_t i = 0; i < text.size();) {
    char32_t point = 0;
    points.push_back(DecodeUtf8(text, i, point) ? point : U'\uFFFD');
  }
  return points;
}

// Katakana and half-width katakana as hiragana; a half-width voicing mark joins the kana before.
std::u32string Hiragana(const std::u32string& points) {
  std::u32string result;
  for (const char32_t point : points) {
    if (point >= 0x30A1 && point <= 0x30F6) {
      result.push_back(point - 0x60);
    } else if (point >= 0xFF66 && point <= 0xFF9D) {
      result.push_back(kHalfWidthKana[point - 0xFF66]);
    } else if ((point == 0xFF9E || point == 0xFF9F) && !result.empty()) {
      // ﾞ voices a kana (the next code point), ﾟ makes は..ほ half-voiced (two on); う becomes ゔ.
      char32_t& last = result.back();
      constexpr std::u32string_view kVoiced = U"かきくけこさしすせそたちつてとはひふへほ";
      constexpr std::u32string_view kHalfVoiced = U"はひふへほ";
      if (point == 0xFF9E && last == U'う') {
        last = U'ゔ';
      } else if (point == 0xFF9E && kVoiced.find(last) != std::u32string_view::npos) {
        ++last;
      } else if (point == 0xFF9F && kHalfVoiced.find(last) != std::u32string_view::npos) {
        last += 2;
      } else {
        result.push_back(point);  // a mark no kana here takes: the lyric is not kana
      }
    } else {
      result.push_back(point);
    }
  }
  return result;
}

std::optional<std::string_view> Lookup(std::string_view kana) {
  for (size_t i = 0; i < kKanaPhonemeCount; ++i) {
    if (kKanaPhonemes[i].kana == kana) return kKanaPhonemes[i].symbols;
  }
  return std::nullopt;
}

void AppendSymbols(std::vector<std::string>& out, std::string_view symbols) {
  while (!symbols.empty()) {
    const size_t space = symbols.find(' ');
    std::string_view symbol = symbols.substr(0, space);
    if (symbol == "pau" || symbol == "cl") symbol = kSilenceSymbol;
    out.emplace_back(symbol);
    symbols.remove_prefix(space == std::string_view::npos ? symbols.size() : space + 1);
  }
}

}  // namespace

bool IsNucleus(std::string_view symbol) {
  return symbol == "a" || symbol == "i" || symbol == "M" || symbol == "e" || symbol == "o" ||
         symbol == "N\\";
}

KanaReading SymbolsOfKana(std::string_view lyric, std::string_view previous_vowel) {
  KanaReading reading;
  const std::u32string kana = Hiragana(CodePoints(lyric));
  for (size_t i = 0; i < kana.size();) {
    std::string pair;
    AppendUtf8(pair, kana[i]);
    const std::string single = pair;
    if (i + 1 < kana.size()) AppendUtf8(pair, kana[i + 1]);
    if (i + 1 < kana.size()) {
      if (const auto symbols = Lookup(pair)) {
        AppendSymbols(reading.symbols, *symbols);
        i += 2;
        continue;
      }
    }
    if (const auto symbols = Lookup(single)) {
      AppendSymbols(reading.symbols, *symbols);
    } else if (single == kLongMark) {
      const auto vowel = std::find_if(reading.symbols.rbegin(), reading.symbols.rend(),
                                      [](const std::string& s) { return IsNucleus(s); });
      reading.symbols.emplace_back(vowel != reading.symbols.rend() ? std::string_view(*vowel)
                                   : previous_vowel.empty()        ? kSilenceSymbol
                                                                   : previous_vowel);
    } else {
      reading.unknown.push_back(single);
    }
    ++i;
  }
  return reading;
}
