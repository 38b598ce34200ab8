#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "messages/language.h"

// The lookup alone, for code that fills placeholders its own way (the diagnosis's templates).

// The text of msgid (the English source text of a po/*.po entry) in language; msgid itself when
// the catalogue has no entry for it.
std::string_view Translate(Language language, std::string_view msgid);

// The names of the "{name}" placeholders of a text, in order, each as often as it occurs: a name
// is one or more of a-z, 0-9 and "_".
std::vector<std::string> PlaceholderNames(std::string_view text);
