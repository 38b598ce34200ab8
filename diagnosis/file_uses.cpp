/*
 * Marks what the catalog uses each scanned picture for, then turns those marks into translated
 * words. MarkUses looks up each used slot's image and each trigger preview through the name index.
 * It sets a slot bit, the preview flag or the layer flag on the matching entry, and it reports
 * each preview whose derived layer name is not among the scanned names. FileUseWords reads the
 * same bits back in SlotRows order, so both must map slots to bits through SlotIndex.
 */
#include "diagnosis/file_uses.h"

#include "catalog/composed_names.h"
#include "catalog/part_name.h"
#include "diagnosis/warning_texts.h"
#include "messages/translate.h"

// Each slot sets bit SlotIndex of one 32-bit word, so a 33rd slot would shift past it.
static_assert(kSlotCount <= 32, "FileUses::slot_bits holds one bit a slot");

std::vector<FileUses> MarkUses(const ScannedFolder& scanned, const NameIndex& index,
                               std::vector<size_t>& previews_without_layer) {
  const TPartCatalog& catalog = scanned.catalog;
  std::vector<FileUses> marks(scanned.names.size());
  // Returns the entry for a scanned name, or null for a file the catalog names but the folder
  // lacks; such names are skipped.
  const auto find = [&](std::string_view name) -> FileUses* {
    const std::optional<size_t> found = index.Find(name);
    return found ? &marks[*found] : nullptr;
  };
  for (const SlotRow& row : SlotRows()) {
    if (!catalog.Uses(row.slot)) continue;
    if (FileUses* file = find(FileNameOfImagePath(catalog.Title, catalog.slot(row.slot)))) {
      file->slot_bits |= 1U << SlotIndex(row.slot);
    }
  }
  std::string layer;
  for (size_t k = 0; k < catalog.TriggerImages.size(); ++k) {
    const std::string& preview = catalog.TriggerImages[k];
    if (FileUses* file = find(FileNameOfImagePath(catalog.Title, preview))) {
      file->variation_preview = true;
    }
    const PartPieces pieces = SplitPartName(preview);
    // layer is reused for every preview and rebuilt from that preview's two name pieces. When it
    // is missing, the preview's position k in TriggerImages is recorded, not a name index.
    AssignVariationLayerFile(layer, pieces.first, pieces.second);
    if (FileUses* file = find(layer)) {
      file->variation_layer = true;
    } else {
      previews_without_layer.push_back(k);
    }
  }
  return marks;
}

std::vector<std::string> FileUseWords(std::string_view name, const FileUses& marks,
                                      Language language) {
  std::vector<std::string> words;
  // Words come out as slot roles first, in SlotRows order, then the preview word, then the layer
  // word.
  for (const SlotRow& row : SlotRows()) {
    if ((marks.slot_bits >> SlotIndex(row.slot) & 1U) != 0)
      words.emplace_back(Translate(language, row.role));
  }
  // A layer is named by the group and state words of its preview, so its own name gives them.
  const PartPieces pieces = SplitPartName(name);
  if (marks.variation_preview) {
    words.push_back(MessageText(MessageId::kVariationPreview, language,
                                {{"variation", VariationLabel(pieces.first, pieces.second)}}));
  }
  if (marks.variation_layer) {
    words.push_back(MessageText(MessageId::kVariationLayer, language,
                                {{"variation", VariationLabel(pieces.first, pieces.second)}}));
  }
  return words;
}
