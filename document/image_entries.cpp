#include "document/image_entries.h"

#include <string>

#include "catalog/part_name.h"
#include "document/document_texts.h"

using namespace document_texts;

void AddImageEntry(XmlElement parent, std::string_view name, std::string_view size,
                   std::string_view path, std::string_view trigger) {
  XmlElement image = parent.AppendChild("Image");
  if (!name.empty()) image.SetAttribute("name", name);
  if (!size.empty()) image.SetAttribute("size", size);
  if (!path.empty()) image.SetAttribute("path", path);
  if (!trigger.empty()) image.SetAttribute("trigger", trigger);
}

std::string AutoFrameName(std::string_view frame_path) {
  const PartPieces pieces = SplitPartName(frame_path);
  std::string name(kAutoFramePrefix);
  name += pieces.first;
  name += '_';
  name += pieces.second;
  return name;
}

void WriteLayerImages(const TPartCatalog& catalog, XmlElement images) {
  const std::string& size = catalog.SizeText;
  const auto add_frame = [&](const std::string& path) {
    AddImageEntry(images, AutoFrameName(path), size, path, "");
  };

  AddImageEntry(images, kBackName, size, catalog.BaseImage, "");
  if (!catalog.ForeImage.empty()) AddImageEntry(images, kForeName, size, catalog.ForeImage, "");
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
  for (const auto& mouth : mouths) AddImageEntry(images, mouth.name, size, mouth.path, "");
}
