// The preview page's document reader and page writer on arbitrary bytes: no crash and no read
// past the input; whatever libxml2 reads as a plain document (UTF-8, no namespaces, comments or
// document type), the reader reads too, with the same elements, attributes and text in document
// order; the page always keeps its own script elements, and --embed asks only for pictures inside
// the document's folder, each once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "document/xml_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/xml_tree.h"
#include "preview/document_pictures.h"
#include "preview/page_parts.h"
#include "preview/preview_page.h"

namespace {

// "Name a=value b=value" for an element, as both readers see it.
std::string Line(std::string_view name,
                 const std::vector<std::pair<std::string, std::string>>& attributes) {
  std::string line(name);
  for (const auto& [attribute, value] : attributes) {
    line.append(" ").append(attribute).append("=").append(value);
  }
  return line;
}

void ListTree(const XmlNode& node, std::vector<std::string>& lines) {
  lines.push_back(Line(node.name, node.attributes));
  for (const XmlNode& child : node.children) ListTree(child, lines);
}

bool IsWellFormedUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    char32_t cp = 0;
    if (!DecodeUtf8(text, at, cp)) return false;
  }
  return true;
}

size_t Count(std::string_view text, std::string_view needle) {
  size_t count = 0;
  for (size_t at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

// The document as the reader reads it with its text, in libxml2's shape; a fault is checked by
// the comparison with libxml2's tree, which only a well-formed document has.
XmlNode ReadWholeTree(std::string_view text) {
  XmlNode root;
  std::vector<XmlNode*> open;
  XmlHandlers handlers;
  handlers.start_tag = [&](const XmlStartTag& tag) {
    XmlNode* node = open.empty() ? &root : &open.back()->children.emplace_back();
    node->name = std::string(tag.name);
    node->attributes = tag.attributes;
    open.push_back(node);
  };
  handlers.end_tag = [&](std::string_view) { open.pop_back(); };
  handlers.text = [&](std::string_view piece) { open.back()->text.append(piece); };
  if (!ReadXml(text, handlers).empty()) return {};
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::vector<std::string> read;
  const std::string error = ReadXmlStartTags(
      text, [&](const XmlStartTag& tag) { read.push_back(Line(tag.name, tag.attributes)); });

  // libxml2 converts other encodings to UTF-8, which this reader leaves to the browser, and it
  // takes a NUL byte as the end of the document, which XML does not allow and this reader refuses.
  XmlNode root;
  std::string libxml_error;
  if (IsWellFormedUtf8(text) && text.find("encoding") == std::string_view::npos &&
      text.find('\0') == std::string_view::npos && ParseXmlTree(text, root, libxml_error)) {
    std::vector<std::string> expected;
    ListTree(root, expected);
    FUZZ_CHECK(error.empty(), "libxml2 reads it, the reader says: " + error);
    FUZZ_CHECK(read == expected,
               "the reader's elements differ from libxml2's:\n" + DescribeXmlTree(root));
    const XmlNode tree = ReadWholeTree(text);
    FUZZ_CHECK(tree == root, "the reader's tree with text differs from libxml2's:\n" +
                                 DescribeXmlTree(root) + "the reader's:\n" + DescribeXmlTree(tree));
  }

  std::string list_error;
  const std::vector<DocumentPicture> pictures = FindPicturePaths(text, list_error);
  FUZZ_CHECK(list_error == error, list_error);
  std::set<std::string> asked;
  const PreviewPage page = MakePreviewPage(
      text, true,
      [&](const std::string& path) {
        FUZZ_CHECK(!WhyPictureIsOutside(path), "asked for a picture outside: " + path);
        FUZZ_CHECK(asked.insert(path).second, "asked twice for " + path);
        return std::optional<std::string>(std::string("\x89PNG\r\n\x1a\n", 8));
      },
      Language::kJapanese);
  size_t inside = 0;
  for (const DocumentPicture& picture : pictures)
    inside += WhyPictureIsOutside(picture.path) ? 0 : 1;
  FUZZ_CHECK(asked.size() == inside,
             std::to_string(asked.size()) + " read, " + std::to_string(inside) + " inside");

  // The page is head, data, between, data, after_pictures, data, tail: it keeps its own script
  // elements when the page holds no "</script" but those of its parts. An end outside the data lies
  // wholly in head or tail, so only the data and the needle's length less one of the frame on
  // either side are scanned; the page's fixed parts, tens of KiB, would otherwise be most of a
  // run's time.
  constexpr std::string_view kScriptEnd = "</script";
  constexpr size_t kOverlap = kScriptEnd.size() - 1;
  const PreviewPageParts parts = GetPreviewPageParts(Language::kJapanese);
  static const size_t ends_between =
      Count(parts.between, kScriptEnd) + Count(parts.after_pictures, kScriptEnd);
  const std::string_view html = page.html;
  FUZZ_CHECK(html.size() >= parts.head.size() + parts.tail.size() && html.starts_with(parts.head) &&
                 html.ends_with(parts.tail) && parts.head.size() >= kOverlap &&
                 parts.tail.size() >= kOverlap,
             "page frame");
  const std::string_view blocks =
      html.substr(parts.head.size() - kOverlap,
                  html.size() - parts.head.size() - parts.tail.size() + 2 * kOverlap);
  FUZZ_CHECK(Count(blocks, kScriptEnd) == ends_between, "a data block holds </script");
  return 0;
}
