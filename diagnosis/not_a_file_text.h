#pragma once

#include <string>
#include <vector>

#include "catalog/part_folder.h"
#include "diagnosis/warning_texts.h"
#include "messages/language.h"

// The line that says what an entry named like a picture is instead of a file ("{file} is a named
// pipe, not a picture"): the diagnosis warns of such an entry with it, and a folder that gave no
// picture at all says it of its entries.
MessageId NotAFileMessage(NotAFileKind kind);

// Where a folder gave no picture at all, what its entries named like pictures are instead, in
// language: a line for each of the first few, then one that counts the rest. Nothing without
// such entries.
std::vector<std::string> NotAFileLines(const std::vector<NotAFile>& entries, Language language);
