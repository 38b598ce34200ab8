#pragma once

#include <string>

#include "base/byte_sink.h"
#include "catalog/part_catalog.h"
#include "document/atomic_save.h"  // SaveResult
#include "document/xml_writer.h"

// Writes the whole lip-sync configuration document of a filled catalogue into the file at
// document_path, in document order: the root SingerConfig with Title, Size, RootImageName and the
// sections Images, Triggers and Mouths. An existing file is replaced only with a complete new one;
// with may_replace, a file that appears meanwhile only when it says so.
SaveResult WriteConfigDocument(const TPartCatalog& catalog, const std::string& document_path,
                               const ReplaceCheck& may_replace = {});

// Writes the same document into a sink that is no file (standard output, a string), named where
// in the result. A sink that stops taking is a failed save, like a full disk.
SaveResult WriteConfigDocument(const TPartCatalog& catalog, const ByteSink& sink,
                               const std::string& where);

// The two passes over the catalogue: the children of Images (the layer images, the blink and
// lip-flap elements, the variations, the group sets and the root set) and of Triggers (the fixed
// and the variation triggers, the selections).
void WriteImages(const TPartCatalog& catalog, XmlWriter& xml);
void WriteTriggers(const TPartCatalog& catalog, XmlWriter& xml);
