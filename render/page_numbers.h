#pragma once

#include <string_view>

// Numbers read from a document's text exactly as the preview page's script reads them, so that a
// hand-edited value means the same on the page and in a clip.

// Decimal digits only, as the page reads an index or a count: "1e1", "-1", " 3" and "" are not
// numbers (NaN). Very long digit strings give the nearest double, as the page's Number() does.
double ReadDecimalDigits(std::string_view text);

// The value of text as the page's Number(text) gives it: white space around it ignored, empty
// text 0, decimal with optional sign, fraction and exponent, "Infinity", or 0x/0o/0b integers;
// NaN for anything else.
double ReadPageNumber(std::string_view text);
