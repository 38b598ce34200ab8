/*
 * Converts between the program's UTF-8 and the UTF-16 of the wide Windows calls, and fetches the
 * system's text for an error code.
 */
#include "base/windows_text.h"

#include <windows.h>

#include "base/utf8.h"

std::wstring Utf8ToWide(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    if (!DecodeUtf8(text, i, cp)) cp = 0xFFFD;
    if (cp >= 0x10000) {
      // Splits a supplementary character into a surrogate pair. For U+1F600, cp - 0x10000 =
      // 0xF600, giving 0xD83D then 0xDE00.
      wide += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
      wide += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(cp);
    }
  }
  return wide;
}

std::string WideToUtf8(std::wstring_view text) {
  std::string utf8;
  utf8.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    // The char16_t cast keeps the value an unsigned 16-bit unit before widening.
    const char32_t unit = static_cast<char16_t>(text[i]);
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    // Pairs only a high surrogate that is followed by a low one; anything else is encoded alone.
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(utf8, unit);  // lone surrogates included, see the header
    }
  }
  return utf8;
}

std::string WindowsErrorText(unsigned long error_code) {
  wchar_t buffer[512];
  // FormatMessageW returns 0 on failure, which leaves the view empty and leads to the numeric
  // fallback.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     error_code, 0, buffer, sizeof buffer / sizeof buffer[0], nullptr);
  std::wstring_view text(buffer, length);
  // Strips the trailing line break, spaces and full stops, the ideographic one included.
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                           text.back() == L'.' || text.back() == L'\x3002')) {
    text.remove_suffix(1);
  }
  if (text.empty()) return "Windows error " + std::to_string(error_code);
  return WideToUtf8(text);
}
