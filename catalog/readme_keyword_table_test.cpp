// The READMEs' keyword tables (English and Japanese) are the program's own: their Words column
// must list exactly the words of the slot table, the one-piece words first, then the group words,
// then every other place.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog_slots.h"

namespace {

// The last cell of every row between the table's markers, header and rule left out.
std::vector<std::string> ReadmeWordCells(const char* path) {
  std::ifstream readme(path, std::ios::binary);
  std::string line;
  bool inside = false;
  bool header_seen = false;
  std::vector<std::string> cells;
  while (std::getline(readme, line)) {
    if (line == "<!-- keyword table -->") inside = true;
    if (line == "<!-- end of keyword table -->") break;
    if (!inside || !line.starts_with("| ") || line.starts_with("|---")) continue;
    if (!header_seen) {
      header_seen = true;
      continue;
    }
    const size_t last = line.rfind(" | ");
    cells.push_back(line.substr(last + 3, line.size() - last - 5));
  }
  return cells;
}

std::string WordCell(const SlotWords& words) {
  std::string cell;
  for (const std::string_view word : words) {
    cell += (cell.empty() ? "`" : ", `") + std::string(word) + "`";
  }
  return cell;
}

TEST(ReadmeKeywordTableTest, ListsTheProgramsWords) {
#ifdef _WIN32
  GTEST_SKIP() << "the README is checked by the Linux build; the tables are the same";
#endif
  std::vector<std::string> expected;
  for (const SlotRow& row : SlotRows()) {
    if (row.piece == SlotPiece::kLayerWord) expected.push_back(WordCell(row.words));
  }
  for (const SlotPiece piece : {SlotPiece::kEyeState, SlotPiece::kMouthState}) {
    expected.push_back(WordCell(GroupWordsOf(piece)));
  }
  // A blink's preview takes the words of its open frame, which the table lists once.
  for (const SlotRow& row : SlotRows()) {
    if (row.piece != SlotPiece::kLayerWord && !row.words.empty()) {
      expected.push_back(WordCell(row.words));
    }
  }
  EXPECT_EQ(ReadmeWordCells(LQX_README), expected);
  EXPECT_EQ(ReadmeWordCells(LQX_README_JA), expected);
}

}  // namespace
