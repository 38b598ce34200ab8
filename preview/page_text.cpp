/*
 * Encodes text for the preview page: JSON string content that cannot end an HTML script block,
 * UTF-8 piece boundaries, and base64. AppendJsonStringContent copies runs of plain ASCII and takes
 * everything else one decoded character at a time. Utf8PieceEnd lets a caller feed it a long text
 * in pieces, since a character split across two calls would turn into U+FFFD replacements.
 */
#include "preview/page_text.h"

#include <cstdint>

#include "base/utf8.h"

namespace {

// The length of the well-formed UTF-8 character at text[i], or 0 when the bytes there are not.
size_t Utf8Length(std::string_view text, size_t i) {
  size_t next = i;
  char32_t cp = 0;
  // DecodeUtf8 moves next past a character it accepts, so the distance moved is that character's
  // length.
  return DecodeUtf8(text, next, cp) ? next - i : 0;
}

void AppendUnicodeEscape(std::string& out, unsigned value) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

}  // namespace

void AppendJsonStringContent(std::string& out, std::string_view text) {
  // Plain ASCII, the bulk of a document, is copied in runs.
  const auto is_plain = [](char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&';
  };
  for (size_t i = 0; i < text.size();) {
    size_t run = i;
    while (run < text.size() && is_plain(text[run])) ++run;
    if (run > i) {
      out.append(text.substr(i, run - i));
      i = run;
      continue;
    }
    const char c = text[i];
    const size_t length = Utf8Length(text, i);
    // Each bad byte is replaced on its own, so a cut sequence of two bytes gives two U+FFFD.
    if (length == 0) {
      AppendUnicodeEscape(out, 0xFFFD);
      ++i;
      continue;
    }
    // The bytes E2 80 A8 and E2 80 A9 are the UTF-8 of U+2028 and U+2029.
    if (length == 3 && text.substr(i, 2) == "\xE2\x80" &&
        (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      AppendUnicodeEscape(out, text[i + 2] == '\xA8' ? 0x2028 : 0x2029);
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (length == 1 &&
               (static_cast<uint8_t>(c) < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '&')) {
      AppendUnicodeEscape(out, static_cast<uint8_t>(c));
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
}

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  AppendJsonStringContent(out, text);
  out += '"';
}

size_t Utf8PieceEnd(std::string_view text, size_t max_size) {
  if (max_size >= text.size()) return text.size();
  size_t end = max_size;
  // Continuation bytes match 10xxxxxx. For "aあ" (61 E3 81 82) with max_size 2, end moves from 2 to
  // 1, so the piece ends just before the lead byte E3.
  for (int back = 0; back < 3 && end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80;
       ++back) {
    --end;
  }
  return end;
}

void AppendBase64(std::string& out, std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) |
                       (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                       static_cast<uint8_t>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest == 0) return;
  uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
  if (rest == 2) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
  out += kAlphabet[(v >> 18) & 63];
  out += kAlphabet[(v >> 12) & 63];
  // One leftover byte gives two characters and "==", two give three characters and "=": "f"
  // becomes "Zg==" and "fo" becomes "Zm8=".
  out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
  out += '=';
}
