/*
 * Checks that GroupList keeps the first spelling of each word in Latin, full-width and accented
 * letters, keeps one empty word, answers case-blind lookups and forgets every word on Clear.
 */
#include "catalog/group_list.h"

#include <gtest/gtest.h>

namespace {

TEST(GroupListTest, AddsEachWordOnceIgnoringCase) {
  GroupList groups;
  for (const char* word :
       {"Hair", "hair", "HAIR", "目", "Ｅｙｅ", "ｅｙｅ", "Éclat", "éclat", "", "brow", ""}) {
    groups.Add(word);
  }
  EXPECT_EQ(groups.words(),
            (std::vector<std::string>{"Hair", "目", "Ｅｙｅ", "Éclat", "", "brow"}));
  EXPECT_TRUE(groups.ContainsIgnoringCase("BROW"));
  EXPECT_FALSE(groups.ContainsIgnoringCase("brows"));
  groups.Clear();
  EXPECT_TRUE(groups.empty());
  EXPECT_FALSE(groups.ContainsIgnoringCase("hair"));
}

}  // namespace
