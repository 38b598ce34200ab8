#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/name_index.h"
#include "catalog/part_catalog.h"
#include "messages/language.h"

// What the document uses one file for, as marks; FileUseWords puts them into words.
struct FileUses {
  uint32_t slot_bits = 0;  // bit i: the slot SlotRows()[i]
  bool variation_preview = false;
  bool variation_layer = false;

  bool any() const { return slot_bits != 0 || variation_preview || variation_layer; }
};

// What the document uses each picture of the scan for, by name index in scan order.
// previews_without_layer receives the index in TriggerImages of every preview whose layer file is
// not in the folder.
std::vector<FileUses> MarkUses(const ScannedFolder& scanned, const NameIndex& index,
                               std::vector<size_t>& previews_without_layer);

// The roles the document gives a file, in words: "base", "eye frame open", "mouth shape a",
// "preview of the blink", "variation preview brow/angry", "variation layer brow/angry" and so
// on, in language. Empty for a file nothing uses.
std::vector<std::string> FileUseWords(std::string_view name, const FileUses& uses,
                                      Language language);
