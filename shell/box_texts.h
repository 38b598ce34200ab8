#pragma once

#include <string>

#include "catalog/missing_pictures.h"
#include "diagnosis/folder_diagnosis.h"
#include "messages/language.h"

// The added lines of the boxes in the user's language: how many warnings there are, the details
// that list them, and why a folder gave no picture.

// At most this many warnings are shown in the details, and at most this many names of a list.
// The Windows box cannot scroll its details: ten paragraphs of a line or two still fit a screen.
inline constexpr size_t kShownWarnings = 10;
inline constexpr size_t kShownNames = 5;

// "3 warnings: see the details."; empty without warnings.
std::string WarningCountLine(size_t count, Language language);

// The warnings, one paragraph each (a blank line between), the first kShownWarnings of them and
// then how many more; a warning that counts pictures names the first of them below it.
std::string WarningDetails(const FolderDiagnosis& diagnosis, Language language);

// The names of a counted warning ("32x32: a.png, b.png; 16x16: c.png"), each size group cut to
// its first kShownNames names and how many more.
std::string ShortenedNameList(const std::string& counted_files, Language language);

// Why the folder text gave no picture, with the path: "no such folder: C:\chara", then a line for
// each of the first entries named like pictures that are no files, and one more when its pictures
// sit one level down.
std::string NoPicturesReason(const std::string& folder_text, const MissingPictures& missing,
                             Language language);
