#include "catalog/name_order.h"

#include <gtest/gtest.h>

namespace {

TEST(NameOrderTest, SortsLikeAnNtfsListing) {
  std::vector<std::string> names = {
      "b.png", "a_b.png", "A.png", "a.png", "_x.png", "Z.png", "[.png", "目.png", "ｱ.png",
      "😀.png", "\xEF\xBF\xBD.png" /* U+FFFD */, "ab.png", "aB.png", "AB.png",
  };
  SortNamesInListingOrder(names);
  // Case-blind for ASCII: "[" (0x5B) and "_" (0x5F) sort after the upper-cased letters, so
  // "AB" comes before "a_b"; ties go to the plain code units (upper case first). U+1F600 is a surrogate pair (0xD83D ...) and so
  // sorts before U+FF71 and U+FFFD, as in UTF-16.
  EXPECT_EQ(names, (std::vector<std::string>{"A.png", "a.png", "AB.png", "aB.png", "ab.png",
                                             "a_b.png", "b.png", "Z.png", "[.png", "_x.png",
                                             "目.png", "😀.png", "ｱ.png", "\xEF\xBF\xBD.png"}));
}

}  // namespace
