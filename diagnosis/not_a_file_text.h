#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/part_folder.h"

// The line that says what an entry named like a picture is instead of a file, as the English
// template whose {file} takes the entry's name: the msgid of its translations. The diagnosis warns
// of such an entry with the same line.
std::string_view NotAFileTemplate(NotAFileKind kind);

// One line of why a folder gave no picture, for a front to translate and fill.
struct NotAFileLine {
  std::string_view text;         // the English template: the msgid of its translations
  std::string_view placeholder;  // the name of its one placeholder
  std::string value;             // the entry's name as a message shows it, or a count
};

// Where a folder gave no picture at all, what its entries named like pictures are instead: a
// line for each of the first few ("base.png is a named pipe, not a picture"), then one that
// counts the rest. Nothing without such entries.
std::vector<NotAFileLine> NotAFileLines(const std::vector<NotAFile>& entries);
