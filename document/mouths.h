#pragma once

#include <string_view>

#include "document/xml_writer.h"

// Fills Mouths: the Default mouth image "nn", then one Attach for every row of
// PhonemeMouthTable, in table order. The section is the same in every document.
void WriteMouths(XmlWriter& xml);

// One Attach: symbol, then imageName.
void AddAttach(XmlWriter& xml, std::string_view symbol, std::string_view image_name);
