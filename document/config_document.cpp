/*
 * Serialises a TPartCatalog as the SingerConfig XML document, either into a file through
 * SaveFileAtomically or into a ByteSink the caller gives. WriteDocumentInto writes the head
 * (title, size as "width,height", root image name) and then the Images, Triggers and Mouths
 * sections. One SplitCatalogue built per document gives the image pass and the trigger pass the
 * same variations and the same per-group buckets. Both public entry points run the write inside
 * SavedOrOutOfMemory, so a bad_alloc or length_error becomes a failed SaveResult that names the
 * destination.
 */
#include "document/config_document.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "base/system_reason.h"
#include "document/document_texts.h"
#include "document/fixed_triggers.h"
#include "document/group_sets.h"
#include "document/image_entries.h"
#include "document/mouths.h"
#include "document/variations.h"

using namespace document_texts;

namespace {

// Used for Title, Size and RootImageName, the three head elements that hold only text.
void AddTextElement(XmlWriter& xml, std::string_view name, std::string_view text) {
  xml.StartElement(name);
  xml.Text(text);
  xml.EndElement();
}

}  // namespace

namespace {

// Each preview path is split once for both passes; the group sets and selections then take their
// variations from the buckets instead of going through the whole list once per group.
struct SplitCatalogue {
  // The initialiser order is the member order: variations is declared first, so it is filled
  // before by_group is built from it, and swapping the two members would build by_group from an
  // empty vector.
  explicit SplitCatalogue(const TPartCatalog& catalog)
      : variations(SplitVariations(catalog)), by_group(variations) {}

  std::vector<Variation> variations;
  VariationsByGroup by_group;
};

// The calls follow document order: layer entries, then the blink and lip-flap elements, then the
// variation entries, then the group sets and last the root set, as the worked example's expected
// text shows.
void WriteImages(const TPartCatalog& catalog, const SplitCatalogue& split, XmlWriter& xml) {
  WriteLayerImages(catalog, xml);
  WriteFixedAnimations(catalog, xml);
  WriteVariationImages(catalog, split.variations, xml);
  WriteGroupSets(catalog, split.by_group, xml);
  WriteRootSet(catalog, xml);
}

void WriteTriggers(const TPartCatalog& catalog, const SplitCatalogue& split, XmlWriter& xml) {
  WriteFixedTriggers(catalog, xml);
  WriteVariationTriggers(catalog, split.variations, xml);
  WriteSelections(catalog, split.by_group, xml);
}

}  // namespace

// Each public pass builds its own SplitCatalogue, so calling both splits the catalogue twice;
// WriteDocumentInto builds one and shares it.
void WriteImages(const TPartCatalog& catalog, XmlWriter& xml) {
  WriteImages(catalog, SplitCatalogue(catalog), xml);
}

void WriteTriggers(const TPartCatalog& catalog, XmlWriter& xml) {
  WriteTriggers(catalog, SplitCatalogue(catalog), xml);
}

namespace {

// False when the sink stopped taking.
bool WriteDocumentInto(const TPartCatalog& catalog, const ByteSink& sink) {
  // Every StartElement below is matched by an EndElement; the last one closes SingerConfig, and
  // Finish then reports whether the sink took everything.
  XmlWriter xml(sink);
  xml.StartElement(kSingerConfigElement);
  AddTextElement(xml, kTitleElement, catalog.Title);
  // For a 480 by 640 catalogue this gives "480,640"; an empty catalogue gives "0,0".
  AddTextElement(xml, kSizeElement,
                 std::to_string(catalog.ImageWidth) + "," + std::to_string(catalog.ImageHeight));
  AddTextElement(xml, kRootImageNameElement, kRootName);
  const SplitCatalogue split(catalog);
  xml.StartElement(kImagesElement);
  WriteImages(catalog, split, xml);
  xml.EndElement();
  xml.StartElement(kTriggersElement);
  WriteTriggers(catalog, split, xml);
  xml.EndElement();
  xml.StartElement(kMouthsElement);
  WriteMouths(xml);
  xml.EndElement();
  xml.EndElement();
  return xml.Finish();
}

// Running out of memory while a document is written is a failed save the caller can show, not a
// crash, wherever the document goes.
template <typename Save>
SaveResult SavedOrOutOfMemory(const std::string& where, const Save& save) {
  try {
    return save();
  } catch (const std::bad_alloc&) {
    // ENOMEM becomes a system reason, while a length_error keeps its own message as shown text.
    return {false, where, SystemReason(ENOMEM)};
  } catch (const std::length_error& error) {
    return {false, where, MadeText::Shown(error.what())};
  }
}

}  // namespace

SaveResult WriteConfigDocument(const TPartCatalog& catalog, const std::string& document_path,
                               const ReplaceCheck& may_replace) {
  return SavedOrOutOfMemory(document_path, [&] {
    // may_replace is passed through unchanged to SaveFileAtomically.
    return SaveFileAtomically(
        document_path, [&catalog](const ByteSink& write) { WriteDocumentInto(catalog, write); },
        may_replace);
  });
}

SaveResult WriteConfigDocument(const TPartCatalog& catalog, const ByteSink& sink,
                               const std::string& where) {
  return SavedOrOutOfMemory(where, [&]() -> SaveResult {
    // A false from Finish becomes a failed save with a made text, so a sink that stops taking
    // reads like a full disk.
    if (WriteDocumentInto(catalog, sink)) return {true, where, {}};
    return {false, where, MadeText("the output took no more")};
  });
}
