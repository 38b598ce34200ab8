// The XML writer on documents of the document's own element and attribute names, with any values
// and texts an XML document can carry: libxml2 must read the written bytes back to exactly the
// tree that was written, attribute order and values included, whatever size the sink's pieces.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "document/xml_writer.h"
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

// long_budget: the bytes that long texts may still take in this document. A few texts that
// cross the writer's 64 KiB output chunk reach every path of the writer; documents of megabytes
// only cost time, most of it in reading them back. Long lengths are spread evenly over their
// powers of two, so that most long texts stay short and a few reach the chunk size.
std::string XmlText(FuzzedDataProvider& input, size_t& long_budget) {
  std::string text;
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return std::string(input.PickValueInArray(kTrickyTexts));
    case 1: {  // long texts go into storage of their own and across the writer's output chunks
      const std::string piece = std::string(input.PickValueInArray(kTrickyTexts)) + "x";
      const int most = 1 << input.ConsumeIntegralInRange(0, 14);
      const size_t count = std::min(static_cast<size_t>(input.ConsumeIntegralInRange(1, most)),
                                    long_budget / piece.size());
      // The pieces are repeated by doubling: a loop of a piece a step, with the harness's
      // comparisons traced, took more time than writing and reading the document.
      const size_t length = count * piece.size();
      text.reserve(length);
      if (count == 0) return text;
      text = piece;
      while (text.size() * 2 <= length) text.append(text);
      text.append(text, 0, length - text.size());
      long_budget -= text.size();
      return text;
    }
    default:
      for (int n = input.ConsumeIntegralInRange(0, 24); n > 0; --n) {
        AppendUtf8(text, XmlCharacter(input));
      }
      return text;
  }
}

constexpr size_t kLongDocumentBudget = size_t{80} * 1024;
constexpr size_t kShortDocumentBudget = size_t{4} * 1024;
constexpr size_t kMaxDepth = 100;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // Kept from run to run, so that its storage is not grown afresh for every document.
  static std::string bytes;
  bytes.clear();
  const ByteSink sink = [](std::string_view piece) {
    bytes += piece;
    return true;
  };
  XmlWriter writer(sink);
  // Only one document in sixteen may hold long texts, and then just enough of them for one text of
  // clean bytes to pass a whole output chunk (the writer hands such a piece on as it is). The
  // others keep to texts of a few KiB, which the fuzzer runs through many times faster.
  size_t long_budget =
      input.ConsumeIntegralInRange(0, 15) == 0 ? kLongDocumentBudget : kShortDocumentBudget;
  const std::string_view root_name = input.PickValueInArray(kElementNames);
  writer.StartElement(root_name);
  XmlNode expected{std::string(root_name), {}, {}, {}};

  // The open path from the root to the element being written, as indices into the model; the
  // vector that holds an element's children grows. An element takes attributes until its first
  // text or child, and text only before its first child, as the document writes them.
  std::vector<std::vector<size_t>> paths = {{}};
  std::vector<std::vector<std::string_view>> names = {{}};
  std::vector<bool> has_content = {false};
  const auto model = [&expected](const std::vector<size_t>& path) -> XmlNode& {
    XmlNode* node = &expected;
    for (const size_t index : path) node = &node->children[index];
    return *node;
  };

  // 160 steps make documents of every shape the writer can meet; more only slow each run.
  for (int step = 0; step < 160 && input.remaining_bytes() > 0; ++step) {
    XmlNode& node = model(paths.back());
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0: {
        // libxml2 refuses documents nested deeper than 256 elements; the writer keeps no depth.
        if (paths.size() >= kMaxDepth) break;
        const std::string_view name = input.PickValueInArray(kElementNames);
        writer.StartElement(name);
        node.children.push_back({std::string(name), {}, {}, {}});
        has_content.back() = true;
        std::vector<size_t> path = paths.back();
        path.push_back(node.children.size() - 1);
        paths.push_back(std::move(path));
        names.emplace_back();
        has_content.push_back(false);
        break;
      }
      case 1: {
        const std::string_view name = input.PickValueInArray(kAttributeNames);
        const std::string value = XmlText(input, long_budget);
        std::vector<std::string_view>& used = names.back();
        if (has_content.back() || std::find(used.begin(), used.end(), name) != used.end()) break;
        used.push_back(name);
        writer.Attribute(name, value);
        node.attributes.emplace_back(name, value);
        break;
      }
      case 2: {
        if (!node.children.empty() || !node.text.empty()) break;
        const std::string text = XmlText(input, long_budget);
        writer.Text(text);
        node.text = text;
        has_content.back() = has_content.back() || !text.empty();
        break;
      }
      case 3:
        if (paths.size() > 1) {
          writer.EndElement();
          paths.pop_back();
          names.pop_back();
          has_content.pop_back();
        }
        break;
    }
  }
  while (!paths.empty()) {
    writer.EndElement();
    paths.pop_back();
  }
  FUZZ_CHECK(writer.Finish(), "the sink took everything");

  XmlNode parsed;
  std::string error;
  FUZZ_CHECK(ParseXmlTree(bytes, parsed, error), error + "\n" + bytes);
  FUZZ_CHECK(parsed == expected,
             "written:\n" + DescribeXmlTree(expected) + "read back:\n" + DescribeXmlTree(parsed));
  return 0;
}
