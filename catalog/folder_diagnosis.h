#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "catalog/part_catalog.h"
#include "catalog/part_folder.h"

// What the document uses one file for, as marks; FileUseWords puts them into words.
struct FileUses {
  uint32_t slot_bits = 0;  // bit i: the slot CatalogSlots()[i]
  bool variation_preview = false;
  bool variation_layer = false;

  bool any() const { return slot_bits != 0 || variation_preview || variation_layer; }
};

// What the document makes of each picture of a folder, and what a user should look at.
struct FolderDiagnosis {
  // For each name of the scan, in scan order, what the document uses the file for.
  std::vector<FileUses> uses;
  // One line each, most file-specific first: files nothing uses (with the closest reason),
  // pictures taken with an empty piece in their name, incomplete blink sets, previews of dropped
  // blinks, variations without a layer file, group words that differ only in letter case, files
  // competing for one slot, a missing base image, missing mouth shapes, images whose size differs
  // from the base (counted when there are many), files that cannot be read and names that cannot
  // go into the document. Generating to a file in another folder adds a last line that the
  // pictures cannot be found from there.
  std::vector<std::string> warnings;
  // The pictures behind a warning that counts them instead of naming them ("12 pictures are
  // 32x32, ..."), by the index of that warning: "eye_open.png, mouth_a.png", grouped by size
  // ("32x32: ...; 16x16: ...") when there are several. The check report names them; generating
  // shows the count alone.
  std::map<size_t, std::string> counted_files;
};

// Which pictures the diagnosis opens to compare their size with the base image's. Opening every
// file of a large folder costs far more than the rest of a generate, so generating looks at the
// layers every state of the character draws (base, fore, eye frames, mouth shapes) and the check
// report at every picture.
enum class SizeCheck { kFixedLayers, kEveryPicture };

FolderDiagnosis DiagnoseFolder(const ScannedFolder& scanned, PartFolderAccess& access,
                               SizeCheck size_check);

// The roles the document gives a file, in words: "base", "eye frame open", "mouth shape a",
// "preview of the blink", "variation preview brow/angry", "variation layer brow/angry" and so
// on. Empty for a file nothing uses.
std::vector<std::string> FileUseWords(std::string_view name, const FileUses& uses);
