#pragma once

#include <span>
#include <string_view>

#include "messages/language.h"

// One message of a catalogue: the English source text (the key, as in the .po files) and its
// text in the catalogue's language.
struct MessageEntry {
  std::string_view msgid;
  std::string_view msgstr;
};

// The entries of po/LANGUAGE.po in file order, compiled into the program.
std::span<const MessageEntry> MessageTable(Language language);
