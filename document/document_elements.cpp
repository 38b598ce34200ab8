/*
 * Writes the small leaf elements of the document through an XmlWriter. Each function opens its
 * element, adds the attributes and closes it in one call, so a caller never leaves one open. Image
 * entries skip empty values, while references, items and the name, group and preview of a trigger
 * are written even when empty.
 */
#include "document/document_elements.h"

#include <charconv>
#include <iterator>
#include <string>

#include "document/document_texts.h"

using namespace document_texts;

void AddImageEntry(XmlWriter& xml, std::string_view name, std::string_view size,
                   std::string_view path, std::string_view trigger) {
  xml.StartElement(kImageElement);
  if (!name.empty()) xml.Attribute(kNameAttribute, name);
  if (!size.empty()) xml.Attribute(kSizeAttribute, size);
  if (!path.empty()) xml.Attribute(kPathAttribute, path);
  if (!trigger.empty()) xml.Attribute(kTriggerAttribute, trigger);
  xml.EndElement();
}

void AddImageRef(XmlWriter& xml, int index, std::string_view image_name) {
  // Sixteen characters hold any 32-bit int with its sign (at most 11). to_chars writes no
  // terminator, so the view's length comes from written.ptr.
  char digits[16];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), index);
  xml.StartElement(kImageElement);
  xml.Attribute(kIndexAttribute,
                std::string_view(digits, static_cast<size_t>(written.ptr - digits)));
  xml.Attribute(kImageNameAttribute, image_name);
  xml.EndElement();
}

void AddItem(XmlWriter& xml, std::string_view trigger_name) {
  xml.StartElement(kItemElement);
  xml.Attribute(kItemTriggerAttribute, trigger_name);
  xml.EndElement();
}

void AddTrigger(XmlWriter& xml, std::string_view name, std::string_view group,
                std::string_view preview, bool is_default) {
  xml.StartElement(kTriggerElement);
  xml.Attribute(kNameAttribute, name);
  xml.Attribute(kGroupAttribute, group);
  xml.Attribute(kPreviewAttribute, preview);
  if (is_default) xml.Attribute(kDefaultAttribute, kDefaultOn);
  xml.EndElement();
}
