#pragma once

// Text at the boundary with the Windows API: inside the program every name is UTF-8, the wide
// ("W") functions take and give UTF-16. Going through them keeps Japanese names intact whatever
// the system's ANSI code page is. Windows only.

#include <string>
#include <string_view>

// Malformed UTF-8 becomes U+FFFD, which no file name on disk matches.
std::wstring Utf8ToWide(std::string_view text);

// An unpaired surrogate (NTFS allows them in names) is kept in the three-byte form of its value,
// which is not well-formed UTF-8, so that the name check refuses it instead of a changed name
// going on to name a file that does not exist.
std::string WideToUtf8(std::wstring_view text);

// The system's own text for a Windows error code, without the final full stop and line break.
std::string WindowsErrorText(unsigned long error_code);
