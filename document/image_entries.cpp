#include "document/image_entries.h"

#include <string>

#include "catalog/composed_names.h"
#include "catalog/part_name.h"
#include "document/document_elements.h"

std::string AutoFrameNameOf(std::string_view frame_path) {
  const PartPieces pieces = SplitPartName(frame_path);
  return AutoFrameName(pieces.first, pieces.second);
}

void WriteLayerImages(const TPartCatalog& catalog, XmlWriter& xml) {
  const std::string& size = catalog.SizeText;
  for (const SlotRow& row : SlotRows()) {
    const std::string& path = catalog.slot(row.slot);
    switch (row.entry) {
      case SlotEntry::kAlways:
        AddImageEntry(xml, row.document_name, size, path, "");
        break;
      case SlotEntry::kWhenFilled:
        if (!path.empty()) AddImageEntry(xml, row.document_name, size, path, "");
        break;
      case SlotEntry::kBlinkFrame:
        // A frame shared with a set that is written already has its entry: the closed eye
        // serves both blinks. Without that set nothing else would write it, and the blink would
        // name a frame that is not there.
        if (catalog.GroupOf(row.needs).empty()) break;
        if (row.fill == SlotFill::kSharedWith && !catalog.GroupOf(RowOf(row.along).needs).empty()) {
          break;
        }
        AddImageEntry(xml, AutoFrameNameOf(path), size, path, "");
        break;
      case SlotEntry::kNone:
        break;
    }
  }
}
