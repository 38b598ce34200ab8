#include "import/layer_name.h"

#include <array>
#include <cstdint>
#include <utility>

#include "base/utf8.h"

namespace {

// Half-width katakana U+FF61..U+FF9F as their full-width forms, in code point order.
constexpr std::u32string_view kHalfWidthKana =
    U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    U"マミムメモヤユヨラリルレロワン゛゜";

// Compatibility characters that stand for a short text.
struct Expansion {
  char32_t from;
  std::string_view to;
};
constexpr Expansion kExpansions[] = {
    {U'㈱', "(株)"},  {U'㈲', "(有)"}, {U'㈹', "(代)"},   {U'㍻', "平成"},     {U'㍼', "昭和"},
    {U'㋿', "令和"}, {U'㌔', "キロ"}, {U'㌢', "センチ"}, {U'㍍', "メートル"}, {U'㌘', "グラム"},
    {U'№', "No"},     {U'℡', "TEL"},   {U'…', "..."},     {U'‥', ".."},
};

// Appends the NFKC form of one character of the subset; other characters stay.
void AppendNormalized(std::string& out, char32_t c) {
  if (c >= 0xFF01 && c <= 0xFF5E) return AppendUtf8(out, c - 0xFF01 + 0x21);  // full-width ASCII
  if (c == 0x3000) return AppendUtf8(out, U' ');
  if (c >= 0x2460 && c <= 0x2473) return out.append(std::to_string(c - 0x2460 + 1)), void();
  if (c >= 0x2474 && c <= 0x2487) {
    return out.append("(" + std::to_string(c - 0x2474 + 1) + ")"), void();
  }
  if (c >= 0x3251 && c <= 0x325F) return out.append(std::to_string(c - 0x3251 + 21)), void();
  if (c >= 0x32B1 && c <= 0x32BF) return out.append(std::to_string(c - 0x32B1 + 36)), void();
  if (c >= 0x2160 && c <= 0x216B) {  // Roman numerals
    constexpr std::string_view kRoman[] = {"I",   "II",   "III", "IV", "V",  "VI",
                                           "VII", "VIII", "IX",  "X",  "XI", "XII"};
    return out.append(kRoman[c - 0x2160]), void();
  }
  for (const Expansion& e : kExpansions) {
    if (e.from == c) return out.append(e.to), void();
  }
  if (c >= 0xFF61 && c <= 0xFF9F) return AppendUtf8(out, kHalfWidthKana[c - 0xFF61]);
  AppendUtf8(out, c);
}

// Composes a kana with a following voiced (゛) or semi-voiced (゜) mark, as NFKC does for the
// half-width marks.
std::u32string ComposeVoicedMarks(const std::u32string& text) {
  std::u32string out;
  for (const char32_t c : text) {
    if (!out.empty() && (c == U'゛' || c == U'゜')) {
      const char32_t prev = out.back();
      constexpr std::u32string_view kVoiceable = U"カキクケコサシスセソタチツテトハヒフヘホ";
      const bool semi = c == U'゜';
      if (!semi && kVoiceable.find(prev) != std::u32string_view::npos) {
        // Each voiceable kana is followed by its voiced form in the code chart (and a ハ-row kana
        // then by its semi-voiced form).
        out.back() = prev + 1;
        continue;
      }
      if (semi && prev >= U'ハ' && prev <= U'ホ' && (prev - U'ハ') % 3 == 0) {
        out.back() = prev + 2;
        continue;
      }
      if (!semi && prev == U'ウ') {
        out.back() = U'ヴ';
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    // The reader gives valid UTF-8; a stray byte would stand for a replacement character.
    char32_t c = 0;
    out += DecodeUtf8(s, i, c) ? c : U'\uFFFD';
  }
  return out;
}

std::string Encode(std::u32string_view s) {
  std::string out;
  for (const char32_t c : s) AppendUtf8(out, c);
  return out;
}

std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

bool CutSuffix(std::string_view& s, std::string_view suffix) {
  if (s.size() < suffix.size() || s.substr(s.size() - suffix.size()) != suffix) return false;
  s.remove_suffix(suffix.size());
  return true;
}

// Takes off " のコピー", " copy" or " コピー" and an optional number after it.
bool CutCopySuffix(std::string_view& s) {
  std::string_view rest = s;
  while (!rest.empty() && rest.back() >= '0' && rest.back() <= '9') rest.remove_suffix(1);
  rest = Trim(rest);
  for (const std::string_view suffix : {" のコピー", " copy", " コピー", " Copy"}) {
    std::string_view cut = rest;
    if (CutSuffix(cut, suffix) && !Trim(cut).empty()) {
      s = Trim(cut);
      return true;
    }
  }
  return false;
}

}  // namespace

std::string NormalizeNameText(std::string_view utf8) {
  std::string widened;
  for (const char32_t c : Decode(utf8)) AppendNormalized(widened, c);
  return Encode(ComposeVoicedMarks(Decode(widened)));
}

LayerName ParseLayerName(std::string_view utf8) {
  LayerName result;
  const std::string normalized = NormalizeNameText(utf8);
  std::string_view s = Trim(normalized);
  for (bool marked = true; marked && !s.empty();) {
    marked = false;
    if (s.front() == '*') {
      result.choice_mark = true;
      marked = true;
    } else if (s.front() == '!') {
      result.always_shown = true;
      marked = true;
    }
    if (marked) s = Trim(s.substr(1));
  }
  for (bool cut = true; cut;) {
    cut = CutSuffix(s, ":flipxy") || CutSuffix(s, ":flipx") || CutSuffix(s, ":flipy") ||
          CutCopySuffix(s);
    s = Trim(s);
  }
  result.words = std::string(s);
  return result;
}
