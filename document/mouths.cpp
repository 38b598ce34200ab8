#include "document/mouths.h"

#include "document/phoneme_mouth_table.h"

void AddAttach(XmlWriter& xml, std::string_view symbol, std::string_view image_name) {
  xml.StartElement("Attach");
  xml.Attribute("symbol", symbol);
  xml.Attribute("imageName", image_name);
  xml.EndElement();
}

void WriteMouths(XmlWriter& xml) {
  xml.StartElement("Default");
  xml.Attribute("imageName", kDefaultMouthImage);
  xml.EndElement();
  for (const PhonemeMouth& row : PhonemeMouthTable) AddAttach(xml, row.symbol, row.image_name);
}
