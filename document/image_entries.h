#pragma once

#include <string_view>

#include "catalog/part_catalog.h"
#include "document/xml_document.h"

// Appends one Image entry to parent (the Images section) with name, size, path and trigger in
// this order, each only when not empty. The entry is written even with no attribute at all.
void AddImageEntry(XmlElement parent, std::string_view name, std::string_view size,
                   std::string_view path, std::string_view trigger);

// The fixed entries that open Images: "back" (always), "fore", the automatic frames of the normal
// and the dark blink set, and the eight mouth shapes (always). Every entry has SizeText as size.
void WriteLayerImages(const TPartCatalog& catalog, XmlElement images);

// The name of the automatic entry of a blink frame: "auto_" + group word + "_" + state word of
// the frame's path. The blink animations refer to their frames by the same name.
std::string AutoFrameName(std::string_view frame_path);
