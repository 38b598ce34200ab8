/*
 * Checks XmlDocument's behaviour as seen through its output. Attributes keep the place their name
 * first took, and SetText drops the children added before it. Element handles survive heavy growth
 * and a move of the document. WriteTo hands on the same bytes as Serialize in several pieces and
 * stops when the sink does. Escapes read back exactly. A chain far deeper than recursion could
 * handle is still written.
 */
#include "document/xml_document.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlDocumentTest, WritesElementsAttributesAndTextInTheirOrder) {
  XmlDocument document("Root");
  XmlElement root = document.root();
  root.AppendChild("Title").SetText("chara");
  XmlElement set = root.AppendChild("Set");
  set.SetAttribute("name", "first");
  set.SetAttribute("size", "1,2");
  set.AppendChild("Image").SetAttribute("index", "0");
  set.SetAttribute("count", "1");     // set after a child was added: still the last attribute
  set.SetAttribute("name", "again");  // set again: new value, same place
  root.AppendChild("Empty");
  root.AppendChild("Empty").SetText("");

  // Both Empty elements come out as <Empty/>, because an element with no text and no children
  // takes the short form, whether its text was never set or was set to "".
  EXPECT_EQ(document.Serialize(),
            "<Root><Title>chara</Title>"
            "<Set name=\"again\" size=\"1,2\" count=\"1\"><Image index=\"0\"/></Set>"
            "<Empty/><Empty/></Root>");
  EXPECT_EQ(set.FindAttribute("count"), "1");
  EXPECT_EQ(set.FindAttribute("trigger"), std::nullopt);
  // The second "name" replaced a value rather than adding an entry, so three attributes remain.
  EXPECT_EQ(set.attributes().size(), 3u);
}

TEST(XmlDocumentTest, TextReplacesTheWholeContentAndLaterChildrenFollowIt) {
  XmlDocument document("Root");
  XmlElement root = document.root();
  root.AppendChild("Dropped");
  // This drops the Dropped child, while After, appended later, still follows the text.
  root.SetText("text");
  root.AppendChild("After");
  EXPECT_EQ(document.Serialize(), "<Root>text<After/></Root>");
}

TEST(XmlDocumentTest, ElementsStayUsableWhileOthersAreAddedAndTheDocumentMoves) {
  XmlDocument document("Root");
  XmlElement images = document.root().AppendChild("Images");
  XmlElement triggers = document.root().AppendChild("Triggers");
  // The 100,000 extra elements make the node and attribute tables grow. images and triggers hold
  // only the tree pointer and an index, and the move keeps the same tree, so both handles stay
  // usable.
  for (int i = 0; i < 100000; ++i) document.root().AppendChild("More").SetAttribute("i", "v");
  const XmlDocument moved = std::move(document);
  images.AppendChild("Image");
  triggers.AppendChild("Trigger");
  EXPECT_EQ(images.children().size(), 1u);
  const std::string xml = moved.Serialize();
  // Counted out, the first 51 bytes are 6 + 8 + 8 + 9 + 10 + 10, that is "<Root>" through
  // "<Trigger/>".
  EXPECT_EQ(xml.substr(0, 51), "<Root><Images><Image/></Images><Triggers><Trigger/>");
}

TEST(XmlDocumentTest, WritesTheSameBytesInPiecesAndStopsWhenTheSinkDoes) {
  XmlDocument document("Root");
  // Each item is written as <Item v="a&amp;b"/>, which is 19 bytes. That makes about 950,000 bytes
  // in all, several times the 256 KiB chunk, so WriteTo must hand on more than one piece.
  for (int i = 0; i < 50000; ++i) document.root().AppendChild("Item").SetAttribute("v", "a&b");
  const std::string whole = document.Serialize();

  std::string joined;
  int pieces = 0;
  EXPECT_TRUE(document.WriteTo([&](std::string_view piece) {
    joined += piece;
    ++pieces;
    return true;
  }));
  EXPECT_EQ(joined, whole);
  EXPECT_GT(pieces, 1);

  int calls = 0;
  // The sink accepts the first piece and refuses the second. After that the writer stops, so no
  // third call comes, and WriteTo returns false.
  EXPECT_FALSE(document.WriteTo([&](std::string_view) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
}

TEST(XmlDocumentTest, EscapesTextAndAttributeValuesSoTheyReadBackExactly) {
  struct Case {
    std::string value;
    std::string as_text;
    std::string as_attribute;
  };
  const Case cases[] = {
      {"a&b", "a&amp;b", "a&amp;b"},
      {"<tag>", "&lt;tag&gt;", "&lt;tag&gt;"},
      {"]]>", "]]&gt;", "]]&gt;"},
      {"say \"hi\" 'x'", "say \"hi\" 'x'", "say &quot;hi&quot; 'x'"},
      {"tab\tLF\nCR\r", "tab\tLF\nCR&#13;", "tab&#9;LF&#10;CR&#13;"},
      // A raw CR in text would come back as LF, and CR LF as a single LF.
      {"\r\n", "&#13;\n", "&#13;&#10;"},
      {"&amp;", "&amp;amp;", "&amp;amp;"},
      {"目_開目(暗) ", "目_開目(暗) ", "目_開目(暗) "},
  };
  // Each value goes into both an attribute and the text of one element, checking both escape
  // tables in one output.
  for (const Case& c : cases) {
    XmlDocument document("R");
    document.root().SetAttribute("v", c.value);
    document.root().SetText(c.value);
    EXPECT_EQ(document.Serialize(), "<R v=\"" + c.as_attribute + "\">" + c.as_text + "</R>")
        << "value: " << c.value;
  }
}

TEST(XmlDocumentTest, WritesAndFreesVeryDeepTrees) {
  constexpr int kDepth = 300000;  // far deeper than the call stack would allow recursion
  XmlDocument document("R");
  XmlElement element = document.root();
  // Each new child becomes the element that the next child is appended to, building one chain
  // 300,000 deep.
  for (int i = 0; i < kDepth; ++i) element = element.AppendChild("e");
  const std::string xml = document.Serialize();
  EXPECT_EQ(xml.size(), size_t{7} * (kDepth - 1) + 7 + 4);  // <e></e> ... <e/>, <R></R>
  EXPECT_EQ(xml.substr(0, 9), "<R><e><e>");
  EXPECT_EQ(xml.substr(xml.size() - 12), "</e></e></R>");
}

}  // namespace
