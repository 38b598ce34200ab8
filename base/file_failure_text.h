#pragma once

#include <string>

#include "base/made_text.h"

// The line that says a file could not be read, made once for every front: "cannot read {file}:
// {reason}". file is filled as given, so a caller that shows names escaped passes the escaped one.
MadeText CannotReadText(std::string file, MadeText reason);
