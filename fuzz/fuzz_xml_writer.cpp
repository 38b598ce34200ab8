// The XML writer on trees of the document's own element and attribute names, with any values and
// texts an XML document can carry: libxml2 must read the written bytes back to exactly the tree
// that was built, attribute order and values included. The tree's accessors, the streamed output
// and AppendXml must agree with it too.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "document/xml_document.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/xml_tree.h"

namespace {

constexpr std::string_view kElementNames[] = {
    "SingerConfig", "Title", "Size",    "RootImageName", "Images", "Triggers", "Mouths", "Image",
    "Animation",    "Set",   "Trigger", "Selection",     "Item",   "Default",  "Attach"};
constexpr std::string_view kAttributeNames[] = {
    "name",     "size",  "path",    "trigger", "index",   "imageName", "count",
    "interval", "group", "preview", "default", "Trigger", "symbol"};
// Texts that every escape and every normalisation of a reader meets.
constexpr std::string_view kTrickyTexts[] = {"&",
                                             "<",
                                             ">",
                                             "\"",
                                             "'",
                                             "]]>",
                                             "&amp;",
                                             "&#13;",
                                             "\r\n",
                                             "\r",
                                             "\n",
                                             "\t",
                                             " ",
                                             "  ",
                                             "<![CDATA[",
                                             "-->",
                                             "?>",
                                             "\xEF\xBF\xBD",
                                             "\xEF\xBF\xBC",
                                             "\xF4\x8F\xBF\xBF",
                                             "目_開目(暗)"};

// A character XML 1.0 can carry, steered by the input towards the interesting ranges.
char32_t XmlCharacter(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0: {
      constexpr char32_t kSpecial[] = {'&',  '<',  '>',  '"', '\'', ']',
                                       '\t', '\n', '\r', ' ', ';',  '#'};
      return input.PickValueInArray(kSpecial);
    }
    case 1:
      return input.ConsumeIntegralInRange<char32_t>(0x20, 0x7E);
    case 2:
      return input.ConsumeIntegralInRange<char32_t>(0x80, 0x7FF);
    case 3: {
      const char32_t cp = input.ConsumeIntegralInRange<char32_t>(0x800, 0xFFFD);
      return cp >= 0xD800 && cp <= 0xDFFF ? cp + 0x800 : cp;  // no surrogates
    }
    default:
      return input.ConsumeIntegralInRange<char32_t>(0x10000, 0x10FFFF);
  }
}

std::string XmlText(FuzzedDataProvider& input) {
  std::string text;
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return std::string(input.PickValueInArray(kTrickyTexts));
    case 1: {  // long texts go into storage of their own and across the writer's output chunks
      const std::string piece = std::string(input.PickValueInArray(kTrickyTexts)) + "x";
      for (int n = input.ConsumeIntegralInRange(1, 1 << 14); n > 0; --n) text += piece;
      return text;
    }
    default:
      for (int n = input.ConsumeIntegralInRange(0, 24); n > 0; --n) {
        AppendUtf8(text, XmlCharacter(input));
      }
      return text;
  }
}

// The tree as the API hands it back.
XmlNode FromDocument(const XmlElement& element) {
  XmlNode node{std::string(element.name()), {}, std::string(element.text()), {}};
  for (const XmlAttribute& attribute : element.attributes()) {
    node.attributes.emplace_back(attribute.name, attribute.value);
  }
  for (const XmlElement& child : element.children()) node.children.push_back(FromDocument(child));
  return node;
}

void SetAttribute(XmlNode& node, const std::string& name, const std::string& value) {
  for (auto& [existing, old_value] : node.attributes) {
    if (existing == name) {
      old_value = value;  // keeps its place
      return;
    }
  }
  node.attributes.emplace_back(name, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string root_name(input.PickValueInArray(kElementNames));
  XmlDocument document(root_name);
  XmlNode expected{root_name, {}, {}, {}};

  // The open path from the root to the element being filled, in the tree and in the model. The
  // model's children are addressed by index: the vector that holds them grows.
  std::vector<XmlElement> elements = {document.root()};
  std::vector<std::vector<size_t>> paths = {{}};
  const auto model = [&expected](const std::vector<size_t>& path) -> XmlNode& {
    XmlNode* node = &expected;
    for (const size_t index : path) node = &node->children[index];
    return *node;
  };

  for (int step = 0; step < 400 && input.remaining_bytes() > 0; ++step) {
    XmlNode& node = model(paths.back());
    switch (input.ConsumeIntegralInRange(0, 4)) {
      case 0:
      case 1: {
        const std::string name(input.PickValueInArray(kElementNames));
        const XmlElement child = elements.back().AppendChild(name);
        node.children.push_back({name, {}, {}, {}});
        if (input.ConsumeBool()) {
          std::vector<size_t> path = paths.back();
          path.push_back(node.children.size() - 1);
          elements.push_back(child);
          paths.push_back(std::move(path));
        }
        break;
      }
      case 2: {
        const std::string name(input.PickValueInArray(kAttributeNames));
        const std::string value = XmlText(input);
        elements.back().SetAttribute(name, value);
        SetAttribute(node, name, value);
        break;
      }
      case 3: {
        const std::string text = XmlText(input);
        elements.back().SetText(text);
        node.text = text;
        node.children.clear();
        break;
      }
      case 4:
        if (elements.size() > 1) {
          elements.pop_back();
          paths.pop_back();
        }
        break;
    }
  }

  FUZZ_CHECK(FromDocument(document.root()) == expected, DescribeXmlTree(expected));
  const std::string bytes = document.Serialize();
  XmlNode parsed;
  std::string error;
  FUZZ_CHECK(ParseXmlTree(bytes, parsed, error), error + "\n" + bytes);
  FUZZ_CHECK(parsed == expected,
             "built:\n" + DescribeXmlTree(expected) + "read back:\n" + DescribeXmlTree(parsed));

  std::string streamed;
  const bool complete = document.WriteTo([&streamed](std::string_view piece) {
    streamed += piece;
    return true;
  });
  FUZZ_CHECK(complete && streamed == bytes, "WriteTo differs from Serialize");
  std::string appended = "<x>";
  AppendXml(appended, document.root());
  FUZZ_CHECK(appended == "<x>" + bytes, "AppendXml differs from Serialize");
  return 0;
}
