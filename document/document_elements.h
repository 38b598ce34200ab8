#pragma once

#include <string_view>

#include "document/xml_document.h"

// The small elements that sets, selections and the Triggers section are made of.

// An Image reference inside a Set or an Animation: index, then imageName (always both).
void AddImageRef(XmlElement parent, int index, std::string_view image_name);

// An Item of a Selection: its "Trigger" attribute (capital T) names a Trigger.
void AddItem(XmlElement selection, std::string_view trigger_name);

// A Trigger: name, group and preview (always, also when empty), then default="on" for a default
// trigger only.
void AddTrigger(XmlElement triggers, std::string_view name, std::string_view group,
                std::string_view preview, bool is_default);
