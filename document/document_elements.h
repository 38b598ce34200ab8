#pragma once

#include <string_view>

#include "document/xml_writer.h"

// The small elements that entries, sets, selections and the Triggers section are made of.

// One Image entry with name, size, path and trigger in this order, each only when not empty.
// The entry is written even with no attribute at all.
void AddImageEntry(XmlWriter& xml, std::string_view name, std::string_view size,
                   std::string_view path, std::string_view trigger);

// An Image reference inside a Set or an Animation: index, then imageName (always both).
void AddImageRef(XmlWriter& xml, int index, std::string_view image_name);

// An Item of a Selection: its "Trigger" attribute (capital T) names a Trigger.
void AddItem(XmlWriter& xml, std::string_view trigger_name);

// A Trigger: name, group and preview (always, also when empty), then default="on" for a default
// trigger only.
void AddTrigger(XmlWriter& xml, std::string_view name, std::string_view group,
                std::string_view preview, bool is_default);
