// The READMEs' keyword tables (English and Japanese) are the program's own: their Words column
// must list exactly the words of the keyword tables, set by set in the order the table shows them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/part_words.h"

namespace {

using namespace part_words;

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

std::string WordCell(WordSet words) {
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
  const WordSet sets[] = {kBase,   kFore,     kEye,      kMouth,   kOpen,    kThin,
                          kClose,  kDarkOpen, kDarkThin, kMouthA,  kMouthAA, kMouthI,
                          kMouthU, kMouthE,   kMouthO,   kMouthXO, kMouthNN, kMouthPreview};
  std::vector<std::string> expected;
  for (const WordSet words : sets) expected.push_back(WordCell(words));
  EXPECT_EQ(ReadmeWordCells(LQX_README), expected);
  EXPECT_EQ(ReadmeWordCells(LQX_README_JA), expected);
}

}  // namespace
