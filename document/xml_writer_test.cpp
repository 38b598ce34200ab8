/*
 * Tests XmlWriter by comparing what it writes with exact expected text: the order of elements and
 * attributes, the short form, the splitting of output into sink calls, the stop after a refusing
 * sink, and the escaping of text and attribute values.
 */
#include "document/xml_writer.h"

#include <gtest/gtest.h>

#include "test_support/document_text.h"

namespace {

TEST(XmlWriterTest, WritesElementsAttributesAndTextInTheirOrder) {
  const std::string xml = WrittenXml([](XmlWriter& w) {
    w.StartElement("Root");
    w.StartElement("Title");
    w.Text("chara");
    w.EndElement();
    w.StartElement("Set");
    w.Attribute("name", "first");
    w.Attribute("count", "1");
    w.StartElement("Image");
    w.Attribute("index", "0");
    w.EndElement();
    w.EndElement();
    w.StartElement("Empty");
    w.EndElement();
    w.StartElement("Empty");
    w.Text("");  // empty text keeps the short form
    w.EndElement();
    w.EndElement();
  });
  EXPECT_EQ(xml,
            "<Root><Title>chara</Title>"
            "<Set name=\"first\" count=\"1\"><Image index=\"0\"/></Set>"
            "<Empty/><Empty/></Root>");
}

TEST(XmlWriterTest, HandsOnPiecesAndStopsWhenTheSinkDoes) {
  const auto write_items = [](XmlWriter& w) {
    w.StartElement("Root");
    for (int i = 0; i < 50000; ++i) {
      w.StartElement("Item");
      w.Attribute("v", "a&b");
      w.EndElement();
    }
    w.EndElement();
  };
  const std::string whole = WrittenXml(write_items);
  // Each item is "<Item v=\"a&amp;b\"/>", which is 19 bytes, with 6 bytes for "<Root>" and 7 for
  // "</Root>".
  EXPECT_EQ(whole.size(), 6 + 50000 * 19 + 7);

  std::string joined;
  int pieces = 0;
  const ByteSink counting = [&](std::string_view piece) {
    joined += piece;
    ++pieces;
    return true;
  };
  XmlWriter writer(counting);
  write_items(writer);
  EXPECT_TRUE(writer.Finish());
  EXPECT_EQ(joined, whole);
  // About 950,000 bytes cannot fit in the writer's 64 KiB buffer, so the sink must be called more
  // than once.
  EXPECT_GT(pieces, 1);

  int calls = 0;
  // Accepts the first piece and refuses the second. The writer must then stop calling it, so calls
  // stays at 2 and Finish returns false.
  const ByteSink refusing = [&](std::string_view) { return ++calls < 2; };
  XmlWriter stopped(refusing);
  write_items(stopped);
  EXPECT_FALSE(stopped.Finish());
  EXPECT_EQ(calls, 2) << "a sink that stopped gets nothing more";
}

TEST(XmlWriterTest, EscapesTextAndAttributeValuesSoTheyReadBackExactly) {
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
      // Values are looked at eight bytes at a time: references in a later block and in the tail.
      {"0123456789abcdef", "0123456789abcdef", "0123456789abcdef"},
      {"01234567&", "01234567&amp;", "01234567&amp;"},
      {"0123456789abcde\"f<", "0123456789abcde\"f&lt;", "0123456789abcde&quot;f&lt;"},
  };
  for (const Case& c : cases) {
    const std::string xml = WrittenXml([&c](XmlWriter& w) {
      w.StartElement("R");
      w.Attribute("v", c.value);
      // The same value is written both ways, so each case checks the attribute escapes and the
      // text escapes together.
      w.Text(c.value);
      w.EndElement();
    });
    EXPECT_EQ(xml, "<R v=\"" + c.as_attribute + "\">" + c.as_text + "</R>") << "value: " << c.value;
  }
}

}  // namespace
