#include "catalog/name_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/utf8.h"

namespace {

TEST(NameOrderTest, SortsLikeAnNtfsListing) {
  NameList names({
      "b.png",
      "a_b.png",
      "A.png",
      "a.png",
      "_x.png",
      "Z.png",
      "[.png",
      "目.png",
      "ｱ.png",
      "😀.png",
      "\xEF\xBF\xBD.png" /* U+FFFD */,
      "ab.png",
      "aB.png",
      "AB.png",
  });
  SortNamesInListingOrder(names);
  // Case-blind for ASCII: "[" (0x5B) and "_" (0x5F) sort after the upper-cased letters, so
  // "AB" comes before "a_b"; ties go to the plain code units (upper case first). U+1F600 is a
  // surrogate pair (0xD83D ...) and so sorts before U+FF71 and U+FFFD, as in UTF-16.
  EXPECT_EQ(names,
            NameList({"A.png", "a.png", "AB.png", "aB.png", "ab.png", "a_b.png", "b.png", "Z.png",
                      "[.png", "_x.png", "目.png", "😀.png", "ｱ.png", "\xEF\xBF\xBD.png"}));
}

// The order spelled out plainly: the UTF-16 units with a-z taken as A-Z, then the plain units,
// then the bytes (a stray byte is a unit of its own value).
std::u16string Units(const std::string& name, bool fold) {
  std::u16string units;
  for (size_t i = 0; i < name.size();) {
    const size_t start = i;
    char32_t cp = 0;
    if (!DecodeUtf8(name, i, cp)) cp = static_cast<unsigned char>(name[start]);
    if (cp >= 0x10000) {
      units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(fold && cp >= 'a' && cp <= 'z' ? cp - 32 : cp);
    }
  }
  return units;
}

bool PlainLess(const std::string& a, const std::string& b) {
  if (Units(a, true) != Units(b, true)) return Units(a, true) < Units(b, true);
  if (Units(a, false) != Units(b, false)) return Units(a, false) < Units(b, false);
  return a < b;
}

// Random names of long shared beginnings, names that are beginnings of others, case twins,
// characters of every UTF-8 length and stray bytes: the sort must agree with the plain order.
TEST(NameOrderTest, AgreesWithThePlainOrderOnRandomNames) {
  const std::vector<std::string> pieces = {"a",  "A", "b", "_",    "part3_state1", "0",   "9", "[",
                                           "目", "😀", "ｱ", "\xFF", "\xED\xA0\x80", ".png"};
  std::mt19937 random(12);
  for (int round = 0; round < 50; ++round) {
    std::vector<std::string> names;
    // Up to 2,000 names, so that long runs take the radix sort and short ones the comparison sort.
    const int count = 1 + static_cast<int>(random() % 2000);
    for (int i = 0; i < count; ++i) {
      std::string name;
      const int length = static_cast<int>(random() % 8);
      for (int j = 0; j < length; ++j) name += pieces[random() % pieces.size()];
      names.push_back(name);
    }
    std::vector<std::string> expected = names;
    std::stable_sort(expected.begin(), expected.end(), PlainLess);
    NameList sorted(names);
    SortNamesInListingOrder(sorted);
    ASSERT_EQ(sorted, NameList(expected)) << "round " << round;
  }
}

}  // namespace
