#pragma once

#include <string>
#include <string_view>

// Reads the UTF-8 character that starts at text[i] into cp and moves i past it. Returns false,
// moving i by one byte, when the bytes there are not well-formed UTF-8 (overlong forms, surrogates
// and values above U+10FFFF included).
bool DecodeUtf8(std::string_view text, size_t& i, char32_t& cp);

// The same, with ASCII decoded inline: names are mostly ASCII, and the name order and the name
// check decode every character of every name.
inline bool DecodeUtf8Fast(std::string_view text, size_t& i, char32_t& cp) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    cp = lead;
    ++i;
    return true;
  }
  return DecodeUtf8(text, i, cp);
}

void AppendUtf8(std::string& out, char32_t cp);

// True when every byte of text is ASCII, as most names are: such text needs no decoding.
bool IsAscii(std::string_view text);

// The byte offset of the first character that is not well-formed UTF-8, or npos.
size_t FindInvalidUtf8(std::string_view text);
