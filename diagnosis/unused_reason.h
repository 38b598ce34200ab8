#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "diagnosis/warning_texts.h"

// Why nothing uses a file of this name, from the name alone. A slip that keeps a keyword from
// being recognised comes first: an empty piece, "-" or a space where "_" joins the pieces,
// full-width characters or another letter case than a keyword has. Otherwise the reason names the
// words that place takes. For a two-piece name of another group the reason assumes that no
// preview picture names the file. The reason is in language.
std::string UnusedReason(std::string_view name, Language language);

// Where a name has an empty piece, as a user looks for it: before the first "_", between two "_"
// or after the last "_". Nothing when every piece has a word.
std::optional<MessageId> EmptyPiecePlace(std::string_view name);
