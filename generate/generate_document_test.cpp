#include "generate/generate_document.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/platform_file.h"
#include "base/platform_path.h"
#include "test_support/test_folder.h"

namespace {

const ReplaceQuestion kNeverAsked = [](const std::string&) {
  ADD_FAILURE() << "nothing to replace";
  return false;
};

// However the folder is typed, the document lands beside it under its real name, and the title
// and every path carry that name: never a hidden ".lqx" inside the folder.
TEST(GenerateDocumentTest, TheDocumentTakesTheFoldersRealName) {
  const TempFolder folder("chara");
  folder.AddPng("base.png", 8, 8);
  const char sep = PreferredSeparator();
  const std::string endings[] = {
      "", {sep}, {sep, '.', sep}, std::string{sep, '.', '.', sep} + "chara"};
  for (const std::string& ending : endings) {
    const std::string typed = folder.path() + ending;
    const GenerateResult result = GenerateDocument(typed, {}, kNeverAsked);
    ASSERT_EQ(result.outcome, GenerateOutcome::kFinished)
        << typed << ": " << result.reason.English();
    EXPECT_EQ(result.document_path, folder.parent() + sep + "chara.lqx") << typed;
    ASSERT_TRUE(result.catalog) << typed;
    EXPECT_EQ(result.catalog->Title, "chara") << typed;
    EXPECT_EQ(result.catalog->slot(Slot::kBase), "chara/base.png") << typed;
    EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"base.png"}) << typed;
    std::filesystem::remove(FileSystemPath(result.document_path));
  }
}

// The result carries the folder's diagnosis for every front end to show; the size of every
// picture is compared with the base image's.
TEST(GenerateDocumentTest, TheResultCarriesTheWarnings) {
  const TempFolder folder("chara");
  folder.AddPng("base.png", 8, 8);
  folder.AddPng("mouth_a.png", 4, 4);
  folder.AddPng("hair_long.png", 8, 8);
  const GenerateResult result = GenerateDocument(folder.path(), {}, kNeverAsked);
  ASSERT_EQ(result.outcome, GenerateOutcome::kFinished);
  const std::vector<std::string>& warnings = result.diagnosis.warnings;
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0].substr(0, 29), "hair_long.png is not used: \"h");
  EXPECT_EQ(warnings[1], "missing mouth shapes: i, u, e, o, xo, nn");
  EXPECT_EQ(warnings[2], "mouth_a.png is 4x4, the base image base.png is 8x8");
}

// A document written into another folder than the character folder's parent names pictures
// that a player will not find from there; another spelling of the parent is no other folder, and
// a sink has no folder.
TEST(GenerateDocumentTest, ADocumentElsewhereIsWarnedAbout) {
  const TempFolder folder("chara");
  folder.AddPng("base.png", 8, 8);
  const std::string sep(1, PreferredSeparator());
  std::filesystem::create_directory(FileSystemPath(folder.parent() + sep + "out"));
  const std::string warning =
      "the document goes into " + folder.parent() + sep +
      "out, but its image paths (chara/...) are relative to the folder's parent " +
      folder.parent() + ", so a player will not find them from there";
  std::vector<std::pair<std::string, bool>> cases = {
      // the -o path, and whether it is warned
      {folder.parent() + sep + "out" + sep + "chara.lqx", true},
      {folder.path() + sep + ".." + sep + "out" + sep + "x.lqx", true},
      {folder.parent() + sep + "other.lqx", false},
      {folder.path() + sep + ".." + sep + "." + sep + "other.lqx", false},
      {folder.parent() + sep + "out" + sep + ".." + sep + "other.lqx", false},
  };
#ifndef _WIN32
  // A link to the parent is the parent.
  std::filesystem::create_directory_symlink(folder.parent(), folder.parent() + "/self");
  cases.emplace_back(folder.parent() + "/self/other.lqx", false);
#endif
  const std::vector<std::string> folder_warnings = {
      "missing mouth shapes: a, aa, i, u, e, o, xo, nn"};
  for (const auto& [path, warned] : cases) {
    const GenerateResult result = GenerateDocument(folder.path(), {path}, kNeverAsked);
    ASSERT_EQ(result.outcome, GenerateOutcome::kFinished)
        << path << ": " << result.reason.English();
    std::vector<std::string> expected = folder_warnings;
    if (warned) expected.push_back(warning);
    EXPECT_EQ(result.diagnosis.warnings, expected) << path;
    std::filesystem::remove(FileSystemPath(path));
  }
  const ByteSink sink = [](std::string_view) { return true; };
  EXPECT_EQ(GenerateDocument(folder.path(), {"", &sink}, kNeverAsked).diagnosis.warnings,
            folder_warnings);
}

// A document that is there is replaced only when the question says so; an answer of no leaves it
// and scans nothing.
TEST(GenerateDocumentTest, AnExistingDocumentIsKeptUnlessReplacing) {
  const TempFolder folder("chara");
  folder.AddPng("base.png", 8, 8);
  const std::string document = folder.path() + ".lqx";
  WriteFileBytes(document, "mine");
  for (const bool replace : {false, true}) {
    std::string asked_about;
    const GenerateResult result = GenerateDocument(folder.path(), {}, [&](const std::string& path) {
      asked_about = path;
      return replace;
    });
    EXPECT_EQ(asked_about, document);
    EXPECT_EQ(result.outcome, replace ? GenerateOutcome::kFinished : GenerateOutcome::kCancelled);
    EXPECT_EQ(ReadFileBytes(document) == "mine", !replace);
    EXPECT_EQ(result.catalog.has_value(), replace) << "a declined run scans nothing";
  }
}

}  // namespace
