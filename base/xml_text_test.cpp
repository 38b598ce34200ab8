#include "base/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Names are looked at eight bytes at a time: every character that must be refused is put at
// every place of names as long as one, two and three such steps.
TEST(XmlTextTest, RefusesWhatADocumentCannotCarryWhereverItStands) {
  const std::string refused[] = {std::string(1, '\0'), "\x01",        "\x1F", "\xFF",
                                 "\xC0\x80",           "\xEF\xBF\xBF" /* U+FFFF */};
  for (const size_t length : {7U, 8U, 9U, 16U, 23U}) {
    const std::string plain(length, 'a');
    EXPECT_EQ(WhyNotDocumentText(plain), std::nullopt) << length;
    for (size_t at = 0; at < length; ++at) {
      for (const std::string& bad : refused) {
        std::string name = plain;
        name.replace(at, 1, bad);
        EXPECT_NE(WhyNotDocumentText(name), std::nullopt) << length << " " << at << " " << bad;
      }
    }
  }
  for (const std::string good :
       {" ~!09AZaz_-.", "tab\there", "del\x7Fhere", "目_開(暗).png", "😀 ｱ"}) {
    EXPECT_EQ(WhyNotDocumentText(good), std::nullopt) << good;
  }
}

}  // namespace
