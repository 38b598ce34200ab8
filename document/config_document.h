#pragma once

#include <string>

#include "base/byte_sink.h"
#include "catalog/part_catalog.h"
#include "document/atomic_save.h"  // SaveResult
#include "document/xml_writer.h"

// The document path of a folder: the folder text followed directly by ".lqx".
std::string DocumentPathFor(const std::string& folder_text);

// Writes the whole lip-sync configuration document of a filled catalogue into the sink, in
// document order: the root SingerConfig with Title, Size, RootImageName and the sections Images,
// Triggers and Mouths. False when the sink stopped taking.
bool WriteConfigDocument(const TPartCatalog& catalog, const ByteSink& sink);

// Writes the document into the file at document_path, replacing an existing file only with a
// complete new one; with may_replace, a file that appears meanwhile only when it says so.
SaveResult WriteConfigDocument(const TPartCatalog& catalog, const std::string& document_path,
                               const ReplaceCheck& may_replace = {});

// Writes the document into a sink that is no file (standard output), named where in the result.
// A sink that stops taking is a failed save, like a full disk.
SaveResult WriteConfigDocumentInto(const TPartCatalog& catalog, const ByteSink& sink,
                                   const std::string& where);

// The document as one string, for tests and small callers.
std::string BuildConfigDocument(const TPartCatalog& catalog);

// The two passes over the catalogue: the children of Images (the layer images, the blink and
// lip-flap elements, the variations, the group sets and the root set) and of Triggers (the fixed
// and the variation triggers, the selections).
void WriteImages(const TPartCatalog& catalog, XmlWriter& xml);
void WriteTriggers(const TPartCatalog& catalog, XmlWriter& xml);
