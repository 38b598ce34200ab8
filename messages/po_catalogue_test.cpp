// The catalogues are complete and consistent, and the table compiled into the programs is theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "messages/message_catalog.h"
#include "messages/message_table.h"
#include "messages/po_file.h"
#include "shell/shell_texts.h"

namespace {

// A catalogue file and the language whose compiled table has to match it; each test walks both
// rows, so a third language needs only a row in kCatalogues.
struct Catalogue {
  Language language;
  const char* path;
};

const Catalogue kCatalogues[] = {{Language::kJapanese, LQX_JAPANESE_PO},
                                 {Language::kEnglish, LQX_ENGLISH_PO}};

// Sorting compares the names without their order but keeps their counts: "{a} {b} {a}" and "{b}
// {a} {a}" both give a, a, b, while a text with a single "{a}" gives a, b and fails.
std::vector<std::string> SortedPlaceholders(std::string_view text) {
  std::vector<std::string> names = PlaceholderNames(text);
  std::sort(names.begin(), names.end());
  return names;
}

// The messages of a catalogue, without its header.
std::vector<PoEntry> Messages(const char* path) {
  std::vector<PoEntry> entries = ReadPoFile(path);
  // ReadPoFile keeps the header as the first entry with an empty msgid; only that first one is
  // dropped, so any later empty msgid stays and is caught as a second header.
  if (!entries.empty() && entries.front().msgid.empty()) entries.erase(entries.begin());
  return entries;
}

TEST(PoCatalogueTest, EveryMessageIsTranslatedWithItsPlaceholders) {
  for (const Catalogue& catalogue : kCatalogues) {
    const std::vector<PoEntry> entries = Messages(catalogue.path);
    EXPECT_FALSE(entries.empty()) << catalogue.path;
    std::set<std::string> seen;
    for (const PoEntry& entry : entries) {
      // The line of the entry's msgid, so a failure points straight at the place in the .po file.
      const std::string where = std::string(catalogue.path) + ":" + std::to_string(entry.line);
      EXPECT_FALSE(entry.msgid.empty()) << where << ": a second header";
      // insert answers false for a msgid already in the set, which is how a duplicate entry is
      // found.
      EXPECT_TRUE(seen.insert(entry.msgid).second) << where << ": twice: " << entry.msgid;
      EXPECT_FALSE(entry.msgstr.empty()) << where << ": not translated: " << entry.msgid;
      // A fuzzy entry counts as untranslated even when its msgstr is filled in.
      EXPECT_FALSE(entry.fuzzy) << where << ": fuzzy: " << entry.msgid;
      // The same names, each as often: a dropped one loses a file name, an added one shows
      // "{name}" to the user.
      EXPECT_EQ(SortedPlaceholders(entry.msgstr), SortedPlaceholders(entry.msgid))
          << where << ": " << entry.msgid;
    }
  }
}

// Compares only the msgids, not the translations; std::set keeps them sorted, which
// std::set_difference needs.
TEST(PoCatalogueTest, BothCataloguesHoldTheSameMessages) {
  std::set<std::string> japanese;
  std::set<std::string> english;
  for (const PoEntry& entry : Messages(LQX_JAPANESE_PO)) japanese.insert(entry.msgid);
  for (const PoEntry& entry : Messages(LQX_ENGLISH_PO)) english.insert(entry.msgid);
  std::vector<std::string> only_japanese;
  std::vector<std::string> only_english;
  std::set_difference(japanese.begin(), japanese.end(), english.begin(), english.end(),
                      std::back_inserter(only_japanese));
  std::set_difference(english.begin(), english.end(), japanese.begin(), japanese.end(),
                      std::back_inserter(only_english));
  // Comparing with an empty vector makes a failure print the very msgids one catalogue lacks.
  EXPECT_EQ(only_japanese, std::vector<std::string>{}) << "missing in en.po";
  EXPECT_EQ(only_english, std::vector<std::string>{}) << "missing in ja.po";
}

// Order matters as well as content: entry i of the table must be entry i of the file, header
// excluded.
TEST(PoCatalogueTest, CompiledTableIsTheCatalogue) {
  for (const Catalogue& catalogue : kCatalogues) {
    const std::vector<PoEntry> entries = Messages(catalogue.path);
    const std::span<const MessageEntry> table = MessageTable(catalogue.language);
    // ASSERT rather than EXPECT, so that the loop below never indexes past the shorter of the two.
    ASSERT_EQ(table.size(), entries.size()) << catalogue.path;
    for (size_t i = 0; i < table.size(); ++i) {
      EXPECT_EQ(table[i].msgid, entries[i].msgid) << catalogue.path << ":" << entries[i].line;
      EXPECT_EQ(table[i].msgstr, entries[i].msgstr) << catalogue.path << ":" << entries[i].line;
    }
  }
}

// One meaning has one spelling in a catalogue, the one the fixed box texts use: a reason added
// under "見付かりません" must not say "見つかりません". Each row is a known variant and the spelling
// kept in its place.
TEST(PoCatalogueTest, OneSpellingPerMeaning) {
  // Each row belongs to one language; the catalogue loop below skips the catalogues of the other
  // language.
  const struct {
    Language language;
    std::string_view variant;
    std::string_view kept;
  } kVariants[] = {
      {Language::kJapanese, "見つか", "見付か"},
      {Language::kJapanese, "見つけ", "見付け"},
      {Language::kJapanese, "文書", "ドキュメント"},
      {Language::kJapanese, "フォルダー", "フォルダ"},
      {Language::kJapanese, "下さい", "ください"},
      {Language::kJapanese, "すでに", "既に"},
      {Language::kJapanese, "出来", "でき"},
      {Language::kEnglish, "directory", "folder"},
      {Language::kEnglish, "can't", "cannot"},
  };
  // These texts are checked against every row of both languages, since the loop over them does not
  // filter by language.
  const std::string_view fixed_texts[] = {
      shell_texts::kFolderPrompt, shell_texts::kOverwriteQuestion, shell_texts::kNotFound,
      shell_texts::kSaveFailed,   shell_texts::kReadFailed};
  for (const auto& row : kVariants) {
    for (const Catalogue& catalogue : kCatalogues) {
      if (catalogue.language != row.language) continue;
      for (const PoEntry& entry : Messages(catalogue.path)) {
        // Only the msgstr is searched: the English msgid is the source text and may itself use a
        // variant.
        EXPECT_EQ(entry.msgstr.find(row.variant), std::string::npos)
            << catalogue.path << ":" << entry.line << ": \"" << row.variant << "\" where \""
            << row.kept << "\" is meant: " << entry.msgstr;
      }
    }
    for (std::string_view text : fixed_texts) {
      EXPECT_EQ(text.find(row.variant), std::string_view::npos) << text;
    }
  }
  // The catalogue's "not found" is the box's.
  EXPECT_NE(std::string_view(shell_texts::kNotFound).find("見付かりません"), std::string_view::npos);
  // The catalogue's own "not found" message, once its placeholder is filled, has to carry the same
  // spelling as the fixed box text.
  EXPECT_NE(Message(Language::kJapanese, "no PNG images found in {folder}", {{"folder", "x"}})
                .find("見付かりません"),
            std::string::npos);
}

}  // namespace
