#pragma once

#include "catalog/part_catalog.h"
#include "document/xml_writer.h"

// The fixed entries that open Images: "back" (always), "fore", the automatic frames of the normal
// and the dark blink set, and the eight mouth shapes (always). Every entry has SizeText as size.
void WriteLayerImages(const TPartCatalog& catalog, XmlWriter& xml);

// The name of the automatic entry of a blink frame: "auto_" + group word + "_" + state word of
// the frame's path. The blink animations refer to their frames by the same name.
std::string AutoFrameNameOf(std::string_view frame_path);
