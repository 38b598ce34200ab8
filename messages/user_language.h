#pragma once

#include "messages/language.h"

// The language of the user who started the program: the locale variables on POSIX systems, the
// user-interface language on Windows.
Language UserLanguage();
