#pragma once

#include <string_view>

#include "document/xml_document.h"

// Fills Mouths: the Default mouth image "nn", then one Attach for every row of
// PhonemeMouthTable, in table order. The section is the same in every document.
void WriteMouths(XmlElement mouths);

// One Attach: symbol, then imageName.
void AddAttach(XmlElement mouths, std::string_view symbol, std::string_view image_name);
