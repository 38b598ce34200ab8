/*
 * Checks that FoldedNameIndex finds names across letter cases in several scripts, prefers the
 * earlier of two equal names, keeps stray bytes as they are, and that FoldedHash agrees with
 * FoldCase.
 */
#include "catalog/folded_name_index.h"

#include <gtest/gtest.h>

#include "catalog/group_list.h"

namespace {

TEST(FoldedNameIndexTest, FindsTheFirstNameEqualIgnoringCase) {
  const NameList names(std::vector<std::string>{"Brow_Angry.png", "brow_angry.png", "Ｅｙｅ_開.png",
                                                "Éclat.png", "ΑΒΓ.png", "odd\xC3_x.png", "x.png"});
  const FoldedNameIndex index(names);
  const struct {
    const char* text;
    std::optional<std::string_view> found;
  } cases[] = {
      {"BROW_ANGRY.PNG", "Brow_Angry.png"},  // the first of two in list order
      {"ｅｙｅ_開.png", "Ｅｙｅ_開.png"},   {"éCLAT.png", "Éclat.png"}, {"αβγ.png", "ΑΒΓ.png"},
      {"ODD\xC3_X.png", "odd\xC3_x.png"},  // a stray byte stays as it is
      {"brow_angry.pn", std::nullopt},      {"y.png", std::nullopt},    {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(index.Find(c.text), c.found) << c.text;
}

TEST(FoldedNameIndexTest, HashesAgreeWithFoldCase) {
  // Find hashes unfolded texts, so a text and its folded form must hash alike; the list includes
  // bytes that do not decode.
  for (const char* text : {"Hair", "ＡＢ", "Ѐ", "Ω", "\xFF\xC3Z", "a\xE3\x81"}) {
    EXPECT_EQ(FoldedHash(text), FoldedHash(FoldCase(text))) << text;
  }
}

}  // namespace
