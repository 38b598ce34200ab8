#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/made_text.h"

// Why a text cannot be carried into the document exactly as it is: not well-formed UTF-8, or a
// character that XML 1.0 cannot hold (controls other than tab, LF and CR, U+FFFE and U+FFFF).
// Nothing when the text is fine.
std::optional<MadeText> WhyNotDocumentText(std::string_view text);

// True for a character XML 1.0 can carry: tab, line feed, carriage return and everything from
// U+0020 on but surrogates, U+FFFE and U+FFFF.
bool IsXmlChar(char32_t cp);
