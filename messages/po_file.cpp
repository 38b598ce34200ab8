/*
 * Reads a .po catalogue line by line into PoEntry values, unquoting each string with Unquote and
 * throwing std::runtime_error with "path:line" for anything it cannot take. A msgid line opens an
 * entry, a msgstr line has to follow it, quoted lines extend whichever string came last, and any
 * other line, comment or blank, closes the entry. A "#," flag line naming fuzzy marks the next
 * msgid.
 */
#include "messages/po_file.h"

#include <fstream>
#include <stdexcept>
#include <string_view>

namespace {

// A line of the catalogue that this reader cannot take: where it is, what is wrong, the text.
[[noreturn]] void Malformed(const std::string& where, std::string_view what,
                            std::string_view text) {
  std::string message = where;
  message.append(": ").append(what).append(": ").append(text);
  throw std::runtime_error(message);
}

// The text of one quoted .po string: "..." with C escapes.
std::string Unquote(const std::string& quoted, const std::string& where) {
  // The size check keeps a lone '"' from counting as both the opening and the closing quote.
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
    throw std::runtime_error(where + ": not a quoted string: " + quoted);
  }
  std::string text;
  // Runs over the characters between the two outer quotes only.
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    char c = quoted[i];
    if (c == '\\') {
      // A backslash as the last inner character would escape the closing quote: for "a\" (4
      // characters) i is 2, i + 2 is 4, and it throws.
      if (i + 2 >= quoted.size()) throw std::runtime_error(where + ": escape at the end");
      switch (quoted[++i]) {
        case 'n':
          c = '\n';
          break;
        case 't':
          c = '\t';
          break;
        case '"':
          c = '"';
          break;
        case '\\':
          c = '\\';
          break;
        default:
          Malformed(where, "unknown escape", quoted);
      }
    } else if (c == '"') {
      // A bare quote inside means two strings on one line, which this reader does not join.
      Malformed(where, "unescaped quote", quoted);
    }
    text += c;
  }
  return text;
}

}  // namespace

std::vector<PoEntry> ReadPoFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<PoEntry> entries;
  PoEntry entry;
  std::string* part = nullptr;  // the string the next continuation line extends
  bool fuzzy = false;
  // An entry is kept only once its msgstr has begun, so a msgid with no msgstr is dropped at the
  // next msgid, comment or blank line; resetting part makes a quoted line after that throw.
  const auto finish = [&] {
    if (part == &entry.msgstr) entries.push_back(entry);
    entry = PoEntry{};
    part = nullptr;
  };
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = path + ":" + std::to_string(number);
    if (line.starts_with("msgid ")) {
      finish();
      entry.line = number;
      // The fuzzy flag seen before this msgid belongs to this entry alone and is cleared for the
      // next.
      entry.fuzzy = fuzzy;
      fuzzy = false;
      entry.msgid = Unquote(line.substr(6), where);
      part = &entry.msgid;
    } else if (line.starts_with("msgstr ")) {
      // Also throws for a second msgstr, since part then points at the msgstr.
      if (part != &entry.msgid) throw std::runtime_error(where + ": msgstr without msgid");
      entry.msgstr = Unquote(line.substr(7), where);
      part = &entry.msgstr;
    } else if (line.starts_with("\"")) {
      if (part == nullptr) throw std::runtime_error(where + ": string outside an entry");
      *part += Unquote(line, where);
    } else if (line.starts_with("msg")) {
      Malformed(where, "not used in these catalogues", line);
    } else {
      finish();
      if (line.starts_with("#,") && line.find("fuzzy") != std::string::npos) fuzzy = true;
    }
  }
  // Keeps the last entry when the file ends without a blank line.
  finish();
  return entries;
}
