#pragma once

#include <map>
#include <string>
#include <vector>

#include "catalog/part_catalog.h"
#include "catalog/part_folder.h"
#include "diagnosis/file_uses.h"
#include "diagnosis/picture_sizes.h"
#include "diagnosis/warning_texts.h"
#include "messages/language.h"

// What the document makes of each picture of a folder, and what a user should look at.
struct FolderDiagnosis {
  // For each name of the scan, in scan order, what the document uses the file for.
  std::vector<FileUses> uses;
  // One line each, in the order of WarningRules().
  std::vector<std::string> warnings;
  // The message of each line the folder's rules made, the first warning_ids.size() lines; lines
  // added after the diagnosis (a document written elsewhere) have none.
  std::vector<MessageId> warning_ids;
  // The pictures behind a warning that counts them instead of naming them ("12 pictures are
  // 32x32, ..."), by the index of that warning: "eye_open.png, mouth_a.png", grouped by size
  // ("32x32: ...; 16x16: ...") when there are several. The check report names them; generating
  // shows the count alone.
  std::map<size_t, std::string> counted_files;
};

// The warnings and every word in them are in language. Every picture is read whole and its
// chunks checked; PictureCheck::kImageData inflates its image data too.
FolderDiagnosis DiagnoseFolder(const ScannedFolder& scanned, PartFolderAccess& access,
                               Language language, PictureCheck check = PictureCheck::kChunks);
