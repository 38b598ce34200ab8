#pragma once

#include <string>
#include <vector>

// One entry of a .po catalogue, its strings unescaped.
struct PoEntry {
  std::string msgid;
  std::string msgstr;
  bool fuzzy = false;  // marked "#, fuzzy": a guess a translator has not confirmed
  int line = 0;        // where its msgid starts, for messages
};

// The entries of a .po file in file order, the header (empty msgid) included. Plural forms and
// contexts are not used by this program's catalogues: reading one throws std::runtime_error, as
// does a malformed line.
std::vector<PoEntry> ReadPoFile(const std::string& path);
