// The READMEs' keyword tables (English and Japanese), and those of the guides in the Windows zip,
// are the program's own: their Words column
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

std::string WordCell(const SlotWords& words, std::string_view quote = "`") {
  std::string cell;
  for (const std::string_view word : words) {
    cell += (cell.empty() ? "" : ", ") + std::string(quote) + std::string(word) + std::string(quote);
  }
  return cell;
}

// The last cell of every row of the keyword table of a guide in the Windows zip (a text file with
// CRLF line ends): the rows below its header row and rule, up to the first other line.
std::vector<std::string> GuideWordCells(const std::string& path, const std::string& header) {
  std::ifstream guide(path, std::ios::binary);
  std::string line;
  bool inside = false;
  std::vector<std::string> cells;
  while (std::getline(guide, line)) {
    if (line.ends_with('\r')) line.pop_back();
    if (line == header) {
      inside = true;
      continue;
    }
    if (!inside || line.starts_with("|---")) continue;
    if (!line.starts_with("| ")) break;
    const size_t last = line.rfind(" | ");
    cells.push_back(line.substr(last + 3, line.size() - last - 5));
  }
  return cells;
}

// The program's words in the order of the tables: the one-piece words first, then the group
// words, then every other place.
std::vector<std::string> ExpectedWordCells(std::string_view quote) {
  std::vector<std::string> expected;
  for (const SlotRow& row : SlotRows()) {
    if (row.piece == SlotPiece::kLayerWord) expected.push_back(WordCell(row.words, quote));
  }
  for (const SlotPiece piece : {SlotPiece::kEyeState, SlotPiece::kMouthState}) {
    expected.push_back(WordCell(GroupWordsOf(piece), quote));
  }
  // A blink's preview takes the words of its open frame, which the table lists once.
  for (const SlotRow& row : SlotRows()) {
    if (row.piece != SlotPiece::kLayerWord && !row.words.empty()) {
      expected.push_back(WordCell(row.words, quote));
    }
  }
  return expected;
}

TEST(ReadmeKeywordTableTest, ListsTheProgramsWords) {
#ifdef _WIN32
  GTEST_SKIP() << "the README is checked by the Linux build; the tables are the same";
#endif
  const std::vector<std::string> expected = ExpectedWordCells("`");
  EXPECT_EQ(ReadmeWordCells(LQX_README), expected);
  EXPECT_EQ(ReadmeWordCells(LQX_README_JA), expected);
}

// The guides in the Windows zip list the same words, without Markdown's quotes.
TEST(ReadmeKeywordTableTest, WindowsGuidesListTheProgramsWords) {
#ifdef _WIN32
  GTEST_SKIP() << "the guides are checked by the Linux build; the tables are the same";
#endif
  const std::vector<std::string> expected = ExpectedWordCells("");
  EXPECT_EQ(GuideWordCells(LQX_GUIDE, "| Piece | Role | Words |"), expected);
  EXPECT_EQ(GuideWordCells(LQX_GUIDE_JA, "| 部分 | 役割 | 語 |"), expected);
}

}  // namespace
