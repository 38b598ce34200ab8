/*
 * Tests the reader through its two entry points: ReadAll flattens what ReadXmlStartTags reports
 * into one line per start tag, and ReadPieces flattens what ReadXml reports into a list of start
 * tags with their lines, texts and end tags. Each test compares these lists, and the error or
 * fault text, with exact expected values, so any change in decoding, line counting or error
 * wording shows up as a mismatch.
 */
#include "document/xml_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each start tag as "Name a=value b=value", and the error (empty when none).
struct Read {
  std::vector<std::string> tags;
  std::string error;
};

Read ReadAll(std::string_view text) {
  Read read;
  // Attributes are appended in the order the tag gives them, so the expected lines also check that
  // the reader keeps that order.
  read.error = ReadXmlStartTags(text, [&](const XmlStartTag& tag) {
    std::string line(tag.name);
    for (const auto& [name, value] : tag.attributes)
      line.append(" ").append(name).append("=").append(value);
    read.tags.push_back(line);
  });
  return read;
}

TEST(XmlReaderTest, ReadsElementsAndDecodesAttributes) {
  // The document holds everything the reader must skip: a declaration, a document type declaration
  // without definitions, a comment and a CDATA section that each contain tag-like text. None of
  // these may yield a tag, so exactly eight lines are expected. The last Image also has spaces
  // around "=".
  const Read read = ReadAll(
      "<?xml version=\"1.0\"?><!DOCTYPE SingerConfig><!-- <Image path=\"no\"/> -->\n"
      "<SingerConfig><Title>a &amp; b</Title><Images>"
      "<Image name=\"&lt;img src=x onerror=alert(1)&gt;\" path='it&apos;s/&quot;a&quot;.png'/>"
      "<Image path=\"&#x3042;&#12354;&#x1F600;/&#60;/script&#62;.png\" />"
      "<Image path=\"tab\there\r\nthere\"/><![CDATA[<Image path=\"cdata\"/>]]>"
      "<Set name=\"s\"><Image index = \"0\" imageName=\"a\"></Image></Set>"
      "</Images></SingerConfig>\n");
  EXPECT_EQ(read.error, "");
  // In "tab\there\r\nthere" the tab becomes one space, and CR LF becomes first one line feed and
  // then one space, giving "tab here there".
  EXPECT_EQ(read.tags, (std::vector<std::string>{
                           "SingerConfig",
                           "Title",
                           "Images",
                           "Image name=<img src=x onerror=alert(1)> path=it's/\"a\".png",
                           "Image path=ああ😀/</script>.png",
                           "Image path=tab here there",
                           "Set name=s",
                           "Image index=0 imageName=a",
                       }));
}

TEST(XmlReaderTest, ReportsWhereADocumentIsNotWellFormed) {
  const struct {
    std::string_view text;
    std::string_view error;
  } cases[] = {
      {"", "line 1, column 1: no root element"},
      {"<A>", "line 1, column 4: <A> is never closed"},
      {"<A></B>", "line 1, column 4: </B> does not close the open element"},
      {"<A/><B/>", "line 1, column 5: a second root element"},
      {"text<A/>", "line 1, column 1: text outside the root element"},
      {"<A x=\"1\" x=\"2\"/>", "line 1, column 15: attribute x appears twice"},
      {"<A x=1/>", "line 1, column 6: the value of x is not quoted"},
      {"<A x/>", "line 1, column 5: attribute x has no value"},
      {"<A x=\"1\"y=\"2\"/>", "line 1, column 9: attributes must be separated by spaces"},
      {"<A x=\"<\"/>", "line 1, column 7: \"<\" inside an attribute value"},
      {"<A\nx=\"&nbsp;\"/>", "line 2, column 4: unknown entity &nbsp;"},
      {"<A x=\"&#0;\"/>", "line 1, column 7: &#0; is not a character XML allows"},
      {"<A x=\"&#xD800;\"/>", "line 1, column 7: &#xD800; is not a character XML allows"},
      {"<A x=\"&#x110000;\"/>", "line 1, column 7: &#x110000; is not a character XML allows"},
      {"<A x=\"&#12a;\"/>", "line 1, column 7: &#12a; is not a character XML allows"},
      {"<A x=\"a & b\"/>", "line 1, column 9: \"&\" that starts no entity"},
      {"<A x=\"1/>", "line 1, column 10: an attribute value is never closed"},
      {"<A><!-- x </A>", "line 1, column 8: a comment is never closed"},
      {"<!DOCTYPE A [<!ENTITY e \"x\">]><A/>",
       "line 1, column 1: a document type declaration with its own definitions"},
      {"<A>< B/></A>", "line 1, column 4: \"<\" that starts no tag"},
  };
  // Printing the input names the failing case.
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.text).error, c.error) << c.text;
}

TEST(XmlReaderTest, AcceptsAByteOrderMarkAndSpaceAroundTheRoot) {
  // The three bytes are a UTF-8 byte order mark. Whitespace before the root and a comment after it
  // are accepted.
  EXPECT_EQ(ReadAll("\xEF\xBB\xBF <A/>\n<!-- end -->\n").error, "");
}

// A tag with many attributes (a document edited by hand) is read whole, and a name given twice
// is found wherever the two stand.
TEST(XmlReaderTest, FindsARepeatedAttributeAmongMany) {
  // Builds one tag with attributes a0="0" through a999="999".
  std::string many = "<Image";
  for (int i = 0; i < 1000; ++i)
    many += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  Read read = ReadAll(many + "/>");
  EXPECT_EQ(read.error, "");
  ASSERT_EQ(read.tags.size(), 1u);
  // The last two attributes at the end of the line show that the whole tag was read, in order.
  EXPECT_TRUE(read.tags[0].ends_with(" a998=998 a999=999"));
  // The repeat names an attribute near the start, one further in, and the last one. Only parts of
  // the message are checked, because its column depends on the tag's length.
  for (const char* repeated : {" a3=\"x\"", " a20=\"x\"", " a999=\"x\""}) {
    read = ReadAll(many + repeated + "/>");
    EXPECT_NE(read.error.find("attribute a"), std::string::npos) << repeated;
    EXPECT_NE(read.error.find(" appears twice"), std::string::npos) << repeated;
  }
  // The fault is reported just after the repeated attribute's closing quote. The second x's value
  // ends with the quote at column 20, so the column is 21.
  EXPECT_EQ(ReadAll("<a x=\"1\" y=\"2\" x=\"3\"/>").error,
            "line 1, column 21: attribute x appears twice");
}

}  // namespace

namespace {

// Each piece as "<name line", "text", or "/name".
struct Pieces {
  std::vector<std::string> pieces;
  XmlFault fault;
};

Pieces ReadPieces(std::string_view text) {
  Pieces read;
  read.fault = ReadXml(
      text, {[&](const XmlStartTag& tag) {
               // Each start tag is recorded with its line, so line counting is checked as well as
               // order.
               read.pieces.push_back("<" + std::string(tag.name) + " " + std::to_string(tag.line));
             },
             [&](std::string_view name) { read.pieces.push_back("/" + std::string(name)); },
             [&](std::string_view text) { read.pieces.emplace_back(text); }});
  return read;
}

TEST(XmlReaderTest, ReadsTextDecodedWithEndTagsAndLines) {
  const Pieces read = ReadPieces(
      "<?xml version=\"1.0\"?>\r\n<!-- a -->\n<a>\r\n<b>x &amp; &#x3042;&lt;</b><c/>"
      "<d><![CDATA[<&amp;>\r\n]]>&#12354;<!-- no --></d>\n<e>ら\r</e></a>");
  EXPECT_TRUE(read.fault.empty()) << read.fault.Text();
  EXPECT_EQ(read.pieces,
            (std::vector<std::string>{"<a 3", "\n", "<b 4", "x & あ<", "/b", "<c 4", "/c", "<d 4",
                                      "<&amp;>\n", "あ", "/d", "\n", "<e 6", "ら\n", "/e", "/a"}));
}

TEST(XmlReaderTest, TextIsCheckedOnlyWhereItIsRead) {
  const struct {
    std::string_view text;
    std::string_view fault;  // when the text is read
  } cases[] = {
      {"<a>\n x & y</a>", "line 2, column 4: \"&\" that starts no entity"},
      {"<a>&nbsp;</a>", "line 1, column 4: unknown entity &nbsp;"},
      {"<a>&#1;</a>", "line 1, column 4: &#1; is not a character XML allows"},
      {"<a>x</a>y", "line 1, column 9: text outside the root element"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadPieces(c.text).fault.Text(), c.fault) << c.text;
    // The start tags alone read as they always have: the text between them unlooked at.
    const bool outside = c.fault.find("outside") != std::string_view::npos;
    // ReadXmlStartTags does not decode text, so only text outside the root makes it fail.
    EXPECT_EQ(ReadAll(c.text).error.empty(), !outside) << c.text;
  }
}

}  // namespace
