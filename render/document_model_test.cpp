/*
 * Checks the reading rules: numbers read as page numbers and as index digits, when a Size counts,
 * how references sort, which repeated elements are ignored, and that malformed XML reports a
 * fault.
 */
#include "render/document_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "render/page_numbers.h"

namespace {

DocumentModel Read(const std::string& body) {
  DocumentModel model;
  // Wraps the body in a SingerConfig root and requires well-formed XML, so each case lists only
  // children of the root.
  const XmlFault fault = ReadDocumentModel("<SingerConfig>" + body + "</SingerConfig>", model);
  EXPECT_TRUE(fault.empty()) << fault.Text();
  return model;
}

TEST(PageNumbers, ReadAsThePageReadsThem) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* text;
    double number;  // NaN: not a number
    double digits;  // as an index
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each text is read both ways. ReadPageNumber takes signs, fractions, exponents, prefixed hex,
  // binary and octal, Infinity and surrounding spaces, while ReadDecimalDigits takes plain digits
  // only. Twenty nines stay a number both ways, rounded to 1e20.
  const Case cases[] = {
      {"0.15", 0.15, nan},
      {" 0.15\u3000", 0.15, nan},
      {"", 0, nan},
      {"12", 12, 12},
      {"007", 7, 7},
      {"-1", -1, nan},
      {"+.5", 0.5, nan},
      {"5.", 5, nan},
      {"1e1", 10, nan},
      {"1e", nan, nan},
      {".", nan, nan},
      {"0x1F", 31, nan},
      {"0b101", 5, nan},
      {"0o17", 15, nan},
      {"-0x1", nan, nan},
      {"Infinity", inf, nan},
      {"-Infinity", -inf, nan},
      {"inf", nan, nan},
      {"1,5", nan, nan},
      {"1e999", inf, nan},
      {"0.15s", nan, nan},
      {"1 2", nan, nan},
      {"99999999999999999999", 1e20, 1e20},
  };
  for (const Case& c : cases) {
    // NaN never equals itself, so two NaNs are matched by isnan instead.
    const auto same = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; };
    EXPECT_TRUE(same(ReadPageNumber(c.text), c.number)) << '"' << c.text << '"';
    EXPECT_TRUE(same(ReadDecimalDigits(c.text), c.digits)) << '"' << c.text << '"';
  }
}

TEST(DocumentModel, ReadsTheSizeOnlyAsTwoDecimalNumbers) {
  struct Case {
    const char* size;
    bool read;
    double width, height;
  };
  // Comments and nested tags inside Size join their text, and CDATA text counts while the second
  // Size is ignored. A leading space, a trailing newline, another separator or a sign leaves the
  // size unread.
  const Case cases[] = {{"<Size>300,280</Size>", true, 300, 280},
                        {"<Size>3<!-- c -->00,2<b>8</b>0</Size>", true, 300, 280},
                        {"<Size><![CDATA[4,5]]></Size><Size>6,7</Size>", true, 4, 5},
                        {"<Size> 300,280</Size>", false, 0, 0},
                        {"<Size>300,280\n</Size>", false, 0, 0},
                        {"<Size>300x280</Size>", false, 0, 0},
                        {"<Size>300,-1</Size>", false, 0, 0},
                        {"", false, 0, 0}};
  for (const Case& c : cases) {
    const DocumentModel model = Read(c.size);
    ASSERT_EQ(model.size.has_value(), c.read) << c.size;
    if (c.read) {
      EXPECT_EQ(model.size->first, c.width) << c.size;
      EXPECT_EQ(model.size->second, c.height) << c.size;
    }
  }
}

TEST(DocumentModel, SortsReferencesByIndexWithTheUnnumberedLastAndKeepsTheFirstEntryOfAName) {
  // The second RootImageName and the second Images are ignored, the later Image named root does
  // not replace the Set, and Unknown makes no entry.
  const DocumentModel model = Read(
      "<RootImageName>root</RootImageName><RootImageName>other</RootImageName><Images>"
      "<Set name=\"root\"><Image index=\"x\" imageName=\"n1\"/><Image index=\"10\" "
      "imageName=\"ten\"/><Image imageName=\"n2\"/><Image index=\"2\" imageName=\"two\"/>"
      "<Image index=\"02\" imageName=\"two again\"/></Set>"
      "<Image name=\"root\" path=\"not used.png\"/><Unknown name=\"u\"/></Images>"
      "<Images><Image name=\"later\" path=\"l.png\"/></Images>");
  ASSERT_EQ(model.root_name, "root");
  const ModelEntry* root = model.Find("root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->kind, EntryKind::kSet);
  std::string order;
  for (const EntryReference& ref : root->refs) order += ref.image_name + ";";
  // 2 and 02 tie at 2 and keep document order, 10 follows, and x and the missing index sort last
  // in document order.
  EXPECT_EQ(order, "two;two again;ten;n1;n2;");
  EXPECT_EQ(model.Find("u"), nullptr);
  EXPECT_EQ(model.Find("later"), nullptr);  // only the first Images is read
}

TEST(DocumentModel, ReportsAFaultInTheXml) {
  DocumentModel model;
  // Images is still open when the root closes, so the XML is malformed.
  EXPECT_FALSE(ReadDocumentModel("<SingerConfig><Images></SingerConfig>", model).empty());
}

}  // namespace
