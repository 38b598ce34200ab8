#pragma once

#include <string>

#include "catalog/part_catalog.h"
#include "document/atomic_save.h"  // SaveResult
#include "document/xml_document.h"

// The document path of a folder: the folder text followed directly by ".lqx".
std::string DocumentPathFor(const std::string& folder_text);

// The whole lip-sync configuration document of a filled catalogue, as the bytes to be saved.
std::string BuildConfigDocument(const TPartCatalog& catalog);

// Builds the document and saves it at document_path, replacing an existing file only with a
// complete new one.
SaveResult WriteConfigDocument(const TPartCatalog& catalog, const std::string& document_path);

// The document as an element tree: the root SingerConfig with Title, Size, RootImageName and the
// filled sections Images, Triggers and Mouths.
XmlDocument BuildConfigTree(const TPartCatalog& catalog);

// Fills Images and Triggers in one pass: the layer images, the blink and lip-flap elements, the
// variations, the group sets and the root set.
void WriteImagesAndTriggers(const TPartCatalog& catalog, XmlElement images, XmlElement triggers);
