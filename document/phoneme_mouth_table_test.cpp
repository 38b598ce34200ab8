#include "document/phoneme_mouth_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "catalog/catalog_slots.h"

namespace {

// The table grouped by image, a second reading of the same data to catch a mistyped row. The
// whole written section is compared with a hand-written copy in the document tests.
TEST(PhonemeMouthTableTest, MatchesItsGroupingByImage) {
  const std::map<std::string_view, std::string> by_image = {
      {"a", "a"},
      {"i", "i k' g' S z Z tS dZ 4'"},
      {"u", "M 4"},
      {"e", "e"},
      {"o", "o"},
      {"xo", "k g s t t' ts d d' dz h h\\ C p\\ p\\' j w"},
      {"nn", "N N' n J b b' p p' m m' N\\"},
  };
  std::map<std::string_view, std::string> grouped;
  for (const PhonemeMouth& row : PhonemeMouthTable) {
    std::string& symbols = grouped[row.image_name];
    symbols += (symbols.empty() ? "" : " ") + std::string(row.symbol);
  }
  EXPECT_EQ(grouped, by_image);
  EXPECT_EQ(std::size(PhonemeMouthTable), 41u);
}

// Every phoneme, and the default, shows a mouth shape of the slot table: the entry it names is
// one that the fixed entries of Images write.
TEST(PhonemeMouthTableTest, NamesOnlyMouthShapesOfTheSlotTable) {
  const auto is_mouth_shape = [](std::string_view image) {
    for (const SlotRow& row : SlotRows()) {
      if (!row.mouth_shape.empty() && row.document_name == image) return true;
    }
    return false;
  };
  EXPECT_TRUE(is_mouth_shape(kDefaultMouthImage));
  for (const PhonemeMouth& row : PhonemeMouthTable) {
    EXPECT_TRUE(is_mouth_shape(row.image_name)) << row.symbol << " -> " << row.image_name;
  }
}

}  // namespace
