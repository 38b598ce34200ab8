#pragma once

#include <system_error>

#include "base/made_text.h"

// The reason a call to the system failed, as a made text: from the catalogue for the codes a
// user meets with files (a missing file, no access, a full disk, ...), so that they read in the
// user's language; the system's own text for any other code.

// An errno value, as std::strerror gives it.
MadeText SystemReason(int error_number);
// An error of the standard library's file calls: a code of the generic category, or on Windows
// also a GetLastError code of the system category.
MadeText SystemReason(const std::error_code& error);
// A GetLastError code. Windows only.
MadeText WindowsSystemReason(unsigned long error_code);
