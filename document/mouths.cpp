#include "document/mouths.h"

#include "document/phoneme_mouth_table.h"

void AddAttach(XmlElement mouths, std::string_view symbol, std::string_view image_name) {
  XmlElement attach = mouths.AppendChild("Attach");
  attach.SetAttribute("symbol", symbol);
  attach.SetAttribute("imageName", image_name);
}

void WriteMouths(XmlElement mouths) {
  mouths.AppendChild("Default").SetAttribute("imageName", kDefaultMouthImage);
  for (const PhonemeMouth& row : PhonemeMouthTable) AddAttach(mouths, row.symbol, row.image_name);
}
