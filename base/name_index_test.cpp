#include "base/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NameIndexTest, FindsEveryNameAndOnlyThose) {
  // Names of every length around the eight-byte steps of the hash, and names that share a long
  // prefix, so that a lookup has to walk past other names of the same slot.
  std::vector<std::string> texts = {"", "a", "abcdefg", "abcdefgh", "abcdefghi", "眼_開目.png"};
  for (int i = 0; i < 500; ++i) texts.push_back("brow_state_" + std::to_string(i) + ".png");
  const NameList names(texts);
  const NameIndex index(names);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(index.Find(texts[i]), i) << texts[i];
  for (const char* absent : {"b", "abcdefgj", "brow_state_500.png", "BROW_state_1.png"}) {
    EXPECT_FALSE(index.Contains(absent)) << absent;
  }
}

TEST(NameIndexTest, EqualNamesFindTheFirst) {
  const NameList names(std::vector<std::string>{"x.png", "y.png", "x.png"});
  EXPECT_EQ(NameIndex(names).Find("x.png"), 0U);
  EXPECT_EQ(NameIndex(names).Find("y.png"), 1U);
}

TEST(NameIndexTest, AnEmptyListHoldsNothing) {
  const NameList names;
  EXPECT_FALSE(NameIndex(names).Contains(""));
}

}  // namespace
