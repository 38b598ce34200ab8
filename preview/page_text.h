#pragma once

#include <string>
#include <string_view>

// Texts that go into the preview page.

// Appends text as a JSON string (with its quotes) that is safe inside an HTML <script> data block:
// "<", ">" and "&" are written as \u escapes, so nothing in it can close the element or open a
// comment, and so are U+2028 and U+2029 (line breaks to older JavaScript) and every control
// character. Bytes that are not well-formed UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

// The same without the quotes, for a string written in pieces: each piece must end on a whole
// UTF-8 character (Utf8PieceEnd).
void AppendJsonStringContent(std::string& out, std::string_view text);

// Where a piece of at most max_size bytes from the start of text ends without splitting a UTF-8
// character: max_size moved back past continuation bytes (at most three), or text's size.
size_t Utf8PieceEnd(std::string_view text, size_t max_size);

// Appends bytes in base64 (RFC 4648, with padding).
void AppendBase64(std::string& out, std::string_view bytes);
