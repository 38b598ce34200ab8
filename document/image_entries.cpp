#include "document/image_entries.h"

#include <string>

#include "catalog/composed_names.h"
#include "catalog/part_name.h"
#include "document/document_elements.h"
#include "document/document_texts.h"

using namespace document_texts;

std::string AutoFrameNameOf(std::string_view frame_path) {
  const PartPieces pieces = SplitPartName(frame_path);
  return AutoFrameName(pieces.first, pieces.second);
}

void WriteLayerImages(const TPartCatalog& catalog, XmlWriter& xml) {
  const std::string& size = catalog.SizeText;
  const auto add_frame = [&](const std::string& path) {
    AddImageEntry(xml, AutoFrameNameOf(path), size, path, "");
  };

  AddImageEntry(xml, kBackName, size, catalog.BaseImage, "");
  if (!catalog.ForeImage.empty()) AddImageEntry(xml, kForeName, size, catalog.ForeImage, "");
  if (!catalog.EyeGroup.empty()) {
    add_frame(catalog.EyeOpen);
    add_frame(catalog.EyeThin);
    add_frame(catalog.EyeClose);
  }
  if (!catalog.DarkEyeGroup.empty()) {
    add_frame(catalog.DarkEyeOpen);
    add_frame(catalog.DarkEyeThin);
    // The closed eye is shared with the normal set, whose entry serves both. Without a normal
    // set nothing else would write it, and the dark blink would name a frame that is not there.
    if (catalog.EyeGroup.empty()) add_frame(catalog.DarkEyeClose);
  }

  const struct {
    std::string_view name;
    const std::string& path;
  } mouths[] = {
      {"a", catalog.MouthA},   {"aa", catalog.MouthAA}, {"i", catalog.MouthI},
      {"u", catalog.MouthU},   {"e", catalog.MouthE},   {"o", catalog.MouthO},
      {"xo", catalog.MouthXO}, {"nn", catalog.MouthNN},
  };
  for (const auto& mouth : mouths) AddImageEntry(xml, mouth.name, size, mouth.path, "");
}
