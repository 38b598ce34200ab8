/*
 * Writes the Mouths section from fixed data: a Default naming kDefaultMouthImage, then one Attach
 * per PhonemeMouthTable row, symbol before image name.
 */
#include "document/mouths.h"

#include "document/document_texts.h"
#include "document/phoneme_mouth_table.h"

using namespace document_texts;

void AddAttach(XmlWriter& xml, std::string_view symbol, std::string_view image_name) {
  xml.StartElement(kAttachElement);
  xml.Attribute(kSymbolAttribute, symbol);
  xml.Attribute(kImageNameAttribute, image_name);
  xml.EndElement();
}

void WriteMouths(XmlWriter& xml) {
  xml.StartElement(kDefaultElement);
  xml.Attribute(kImageNameAttribute, kDefaultMouthImage);
  xml.EndElement();
  for (const PhonemeMouth& row : PhonemeMouthTable) AddAttach(xml, row.symbol, row.image_name);
}
