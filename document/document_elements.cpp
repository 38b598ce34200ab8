#include "document/document_elements.h"

#include <charconv>
#include <iterator>
#include <string>

#include "document/document_texts.h"

void AddImageEntry(XmlWriter& xml, std::string_view name, std::string_view size,
                   std::string_view path, std::string_view trigger) {
  xml.StartElement("Image");
  if (!name.empty()) xml.Attribute("name", name);
  if (!size.empty()) xml.Attribute("size", size);
  if (!path.empty()) xml.Attribute("path", path);
  if (!trigger.empty()) xml.Attribute("trigger", trigger);
  xml.EndElement();
}

void AddImageRef(XmlWriter& xml, int index, std::string_view image_name) {
  char digits[16];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), index);
  xml.StartElement("Image");
  xml.Attribute("index", std::string_view(digits, static_cast<size_t>(written.ptr - digits)));
  xml.Attribute("imageName", image_name);
  xml.EndElement();
}

void AddItem(XmlWriter& xml, std::string_view trigger_name) {
  xml.StartElement("Item");
  xml.Attribute("Trigger", trigger_name);
  xml.EndElement();
}

void AddTrigger(XmlWriter& xml, std::string_view name, std::string_view group,
                std::string_view preview, bool is_default) {
  xml.StartElement("Trigger");
  xml.Attribute("name", name);
  xml.Attribute("group", group);
  xml.Attribute("preview", preview);
  if (is_default) xml.Attribute("default", document_texts::kDefaultOn);
  xml.EndElement();
}
