#include "document/document_elements.h"

#include <string>

#include "document/document_texts.h"

void AddImageRef(XmlElement parent, int index, std::string_view image_name) {
  XmlElement image = parent.AppendChild("Image");
  image.SetAttribute("index", std::to_string(index));
  image.SetAttribute("imageName", image_name);
}

void AddItem(XmlElement selection, std::string_view trigger_name) {
  selection.AppendChild("Item").SetAttribute("Trigger", trigger_name);
}

void AddTrigger(XmlElement triggers, std::string_view name, std::string_view group,
                std::string_view preview, bool is_default) {
  XmlElement trigger = triggers.AppendChild("Trigger");
  trigger.SetAttribute("name", name);
  trigger.SetAttribute("group", group);
  trigger.SetAttribute("preview", preview);
  if (is_default) trigger.SetAttribute("default", document_texts::kDefaultOn);
}
