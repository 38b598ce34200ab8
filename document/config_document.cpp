#include "document/config_document.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "document/document_texts.h"
#include "document/fixed_triggers.h"
#include "document/group_sets.h"
#include "document/image_entries.h"
#include "document/mouths.h"
#include "document/variations.h"

std::string DocumentPathFor(const std::string& folder_text) { return folder_text + ".lqx"; }

void WriteImagesAndTriggers(const TPartCatalog& catalog, XmlElement images, XmlElement triggers) {
  // Each preview path is split once; the group sets then take their variations from the buckets
  // instead of going through the whole list once per group.
  const std::vector<Variation> variations = SplitVariations(catalog);
  WriteLayerImages(catalog, images);
  WriteFixedTriggers(catalog, images, triggers);
  WriteVariations(catalog, variations, images, triggers);
  WriteGroupSets(catalog, VariationsByGroup(variations), images, triggers);
  WriteRootSet(catalog, images);
}

XmlDocument BuildConfigTree(const TPartCatalog& catalog) {
  XmlDocument document("SingerConfig");
  XmlElement root = document.root();
  root.AppendChild("Title").SetText(catalog.Title);
  root.AppendChild("Size").SetText(std::to_string(catalog.ImageWidth) + "," +
                                   std::to_string(catalog.ImageHeight));
  root.AppendChild("RootImageName").SetText(document_texts::kRootName);
  XmlElement images = root.AppendChild("Images");
  XmlElement triggers = root.AppendChild("Triggers");
  XmlElement mouths = root.AppendChild("Mouths");
  WriteImagesAndTriggers(catalog, images, triggers);
  WriteMouths(mouths);
  return document;
}

std::string BuildConfigDocument(const TPartCatalog& catalog) {
  return BuildConfigTree(catalog).Serialize();
}

SaveResult WriteConfigDocument(const TPartCatalog& catalog, const std::string& document_path) {
  try {
    // Written to the file in pieces: a document of many variations is tens of megabytes, and
    // holding it whole besides its tree would only cost memory and time.
    const XmlDocument document = BuildConfigTree(catalog);
    return SaveFileAtomically(document_path,
                              [&document](const std::function<bool(std::string_view)>& write) {
                                document.WriteTo(write);
                              });
  } catch (const std::bad_alloc&) {
    // Running out of memory is a failed save the caller can show, not a crash.
    return {false, document_path, std::strerror(ENOMEM)};
  } catch (const std::length_error& error) {
    return {false, document_path, error.what()};
  }
}
