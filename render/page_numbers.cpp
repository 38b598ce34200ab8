#include "render/page_numbers.h"

#include <array>
#include <charconv>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The white space the page's script trims around a number: ASCII space, tab, line breaks, vertical
// tab, form feed, and Unicode's spaces, line and paragraph separators and the byte order mark.
size_t WhiteSpaceAt(std::string_view text, size_t at, bool backwards) {
  static constexpr std::array<std::string_view, 20> kWide = {
      "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
      "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u2028",
      "\u2029", "\u202F", "\u205F", "\u3000", "\uFEFF", " "};
  const std::string_view rest = backwards ? text.substr(0, at) : text.substr(at);
  if (!rest.empty()) {
    const char c = backwards ? rest.back() : rest.front();
    if (c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') return 1;
  }
  for (const std::string_view space : kWide) {
    if (backwards ? rest.ends_with(space) : rest.starts_with(space)) return space.size();
  }
  return 0;
}

std::string_view Trimmed(std::string_view text) {
  size_t start = 0;
  while (const size_t n = WhiteSpaceAt(text, start, false)) start += n;
  size_t end = text.size();
  while (end > start) {
    const size_t n = WhiteSpaceAt(text, end, true);
    if (n == 0) break;
    end -= n;
  }
  return text.substr(start, end - start);
}

// 0x, 0o and 0b integers: their digits in that base, no sign, no fraction.
double ReadPrefixedInteger(std::string_view digits, int base) {
  if (digits.empty()) return kNaN;
  double value = 0;
  for (const char c : digits) {
    int digit = 0;
    if (IsDigit(c)) {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return kNaN;
    }
    if (digit >= base) return kNaN;
    value = value * base + digit;
  }
  return value;
}

// Digits, an optional fraction (with digits on at least one side of the point) and an optional
// exponent, nothing else.
bool IsUnsignedDecimal(std::string_view text) {
  size_t at = 0;
  size_t digits = 0;
  while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const size_t exponent_start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    if (at == exponent_start) return false;
  }
  return at == text.size();
}

double ParseDecimal(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too large a magnitude is infinite, too small is zero, as the page reads it.
    const size_t e = text.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
    return tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return end == text.data() + text.size() ? value : kNaN;
}

}  // namespace

double ReadDecimalDigits(std::string_view text) {
  if (text.empty()) return kNaN;
  for (const char c : text) {
    if (!IsDigit(c)) return kNaN;
  }
  return ParseDecimal(text);
}

double ReadPageNumber(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return 0;
  if (text.size() > 2 && text[0] == '0') {
    const char prefix = text[1];
    if (prefix == 'x' || prefix == 'X') return ReadPrefixedInteger(text.substr(2), 16);
    if (prefix == 'o' || prefix == 'O') return ReadPrefixedInteger(text.substr(2), 8);
    if (prefix == 'b' || prefix == 'B') return ReadPrefixedInteger(text.substr(2), 2);
  }
  double sign = 1;
  if (text.front() == '+' || text.front() == '-') {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  if (text == "Infinity") return sign * std::numeric_limits<double>::infinity();
  if (!IsUnsignedDecimal(text)) return kNaN;
  return sign * ParseDecimal(text);
}
