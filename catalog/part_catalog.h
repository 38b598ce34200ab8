#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/file_error.h"
#include "catalog/catalog_slots.h"
#include "catalog/group_list.h"
#include "catalog/part_folder.h"

// The part images of one character folder, sorted into the slots their names select. Paths are
// relative image paths: Title + "/" + file name. An empty text is an empty slot.
struct TPartCatalog {
  std::array<std::string, kSlotCount>
      Slots;                 // by SlotRows(); the dark closed eye is the closed eye
  std::string EyeGroup;      // empty unless the normal blink set is complete
  std::string DarkEyeGroup;  // empty unless the dark blink set is complete
  std::string MouthGroup;
  std::vector<std::string> TriggerImages;  // every three-piece picture, in scan order
  GroupList Groups;                        // distinct group words, first spelling kept
  std::string Title;                       // the folder's own name
  std::string SizeText;                    // "width,height" of the base image, or empty
  int32_t ImageWidth = 0;
  int32_t ImageHeight = 0;

  std::string& slot(Slot which) { return Slots[SlotIndex(which)]; }
  const std::string& slot(Slot which) const { return Slots[SlotIndex(which)]; }

  // The group word of a fixed set; empty while the set is not in the document.
  const std::string& GroupOf(FixedSet set) const;
  // True when the document uses the slot: it holds a picture and its set's group word is set.
  bool Uses(Slot which) const;

  bool operator==(const TPartCatalog&) const = default;
};

// One scan of a folder: the catalogue and what the scan saw on the way, which the diagnosis of
// the folder reads.
struct ScannedFolder {
  std::string folder_text;
  NameList names;  // the catalogued PNG names in scan order; empty when none
  TPartCatalog catalog;
  // For each slot, the files that selected it, in scan order (a fall-back or the shared closed
  // eye is no selection of its own).
  std::array<std::vector<std::string>, kSlotCount> slot_claims;
  // The blink previews just before incomplete blink sets were dropped.
  std::string eye_preview_before_close;
  std::string dark_eye_preview_before_close;
  // A second preview of a variation already met (a copy a file manager made: "brow_angry_p -
  // コピー.png"): it adds no choice. Each with the preview that was kept, in scan order.
  struct PreviewCopy {
    std::string copy;
    std::string kept;
  };
  std::vector<PreviewCopy> preview_copies;
  // The names that cannot go into the document (not UTF-8, or a character XML cannot carry), in
  // scan order: they are left out, since the document could only name them wrongly.
  std::vector<std::string> names_left_out;
  // The entries with a picture's name that are no file (a folder, a pipe, a device, a socket, a
  // link that leads nowhere), sorted by name: never opened, only warned of.
  std::vector<NotAFile> not_files;
  // Why no document may be written from this scan: the folder cannot be listed, the first base
  // image cannot be read, or the folder's own name cannot go into the document. Apart from it the
  // catalogue holds what the scan could read.
  std::optional<FileError> failure;
};

// Lists the folder and sorts every PNG into the catalogue. It throws nothing: a folder that
// cannot be listed, a base image that cannot be read or a folder name that cannot go into the
// document is kept in failure; a file name that cannot go into it is left out. An empty folder text
// names no folder and gives no names.
ScannedFolder ScanPartFolder(const std::string& folder_text, PartFolderAccess& access);
