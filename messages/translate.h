#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "messages/language.h"

// The lookup alone, for code that fills placeholders its own way (the diagnosis's templates).

// The text of msgid (the English source text of a po/*.po entry) in language; msgid itself when
// the catalogue has no entry for it.
std::string_view Translate(Language language, std::string_view msgid);

// A text made elsewhere in English from one of the catalogue's templates ("IHDR chunk length is 9,
// not 13"), in language: that template's text there, with the values the English text was made
// with. Where several templates make the text, the one with the most fixed text is meant. A text
// no template makes (a system's own error text) is returned as it is.
std::string TranslateMadeText(Language language, std::string_view text);

// The names of the "{name}" placeholders of a text, in order, each as often as it occurs: a name
// is one or more of a-z, 0-9 and "_".
std::vector<std::string> PlaceholderNames(std::string_view text);
