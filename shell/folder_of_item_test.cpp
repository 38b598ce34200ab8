#include "shell/folder_of_item.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "base/platform_file.h"
#include "test_support/test_folder.h"

namespace {

const std::string kSeparator(1, PreferredSeparator());

TEST(FolderOfItem, IsTheFolderItselfOrTheFolderHoldingTheFile) {
  const TempFolder folder("キャラ 1");
  folder.AddPng("base.png", 4, 4);
  folder.AddFile("notes");
  std::filesystem::create_directory(FileSystemPath(folder.File("sub")));
  const std::string& chara = folder.path();
  const struct {
    std::string item;
    std::string folder;
  } cases[] = {
      {chara, chara},
      {chara + kSeparator, chara},
      {folder.File("base.png"), chara},
      {folder.File("notes"), chara},  // any file, not only pictures
      {folder.File("sub"), folder.File("sub")},
      {folder.File("sub") + kSeparator + "..", chara},
      {chara + kSeparator + "." + kSeparator + "base.png", chara},
      // Nothing there: kept, so that the run says it found nothing.
      {folder.File("gone"), folder.File("gone")},
      {folder.File("gone") + kSeparator, folder.File("gone")},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderOfItem(c.item), c.folder) << c.item;
}

TEST(FolderOfItem, ResolvesARelativeItemAgainstTheWorkingFolder) {
  const TempFolder folder;
  folder.AddPng("base.png", 4, 4);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(FileSystemPath(folder.parent()));
  const std::string from_folder = FolderOfItem("chara");
  const std::string from_file = FolderOfItem("chara" + kSeparator + "base.png");
  const std::string from_here = FolderOfItem(".");
  std::filesystem::current_path(before);

  EXPECT_EQ(from_folder, folder.path());
  EXPECT_EQ(from_file, folder.path());
  EXPECT_EQ(from_here, folder.parent());
}

TEST(FolderOfItem, KeepsARootAndAnEmptyText) {
  const std::string root = std::filesystem::current_path().root_path().string();
  EXPECT_EQ(FolderOfItem(root), root);
  EXPECT_EQ(FolderOfItem(""), "");
}

// A painting stands for itself, to be imported; a folder named like one is still a folder.
TEST(PathTextOfItem, IsAPaintingItselfAndOtherwiseTheFolder) {
  const TempFolder folder("キャラ");
  folder.AddFile("chara.psd");
  folder.AddPng("base.png", 4, 4);
  std::filesystem::create_directory(FileSystemPath(folder.File("old.psd")));
  const std::string& chara = folder.path();
  const struct {
    std::string item;
    std::string text;
  } cases[] = {
      {folder.File("chara.psd"), folder.File("chara.psd")},
      {folder.File("old.psd") + kSeparator + ".." + kSeparator + "chara.psd",
       folder.File("chara.psd")},
      {folder.File("missing.psb"), folder.File("missing.psb")},
      {folder.File("old.psd"), folder.File("old.psd")},
      {folder.File("base.png"), chara},
  };
  for (const auto& c : cases) EXPECT_EQ(PathTextOfItem(c.item), c.text) << c.item;
}

// A drop or the program's arguments: only the first item counts, and an empty one is none.
TEST(FirstItem, IsTheFirstWhenThereIsOne) {
  const struct {
    std::vector<std::string> items;
    std::optional<std::string> first;
  } cases[] = {
      {{}, std::nullopt}, {{""}, std::nullopt}, {{"", "/b"}, std::nullopt},
      {{"/a"}, "/a"},     {{"/a", "/b"}, "/a"},
  };
  for (const auto& [items, first] : cases) {
    EXPECT_EQ(FirstItem(items), first) << items.size() << " items";
  }
}

// A song among the items: a drop takes it from anywhere and the item from the others; the command
// line takes it only second, after the item.
TEST(HandedItems, ASongIsSplitOffTheItem) {
  const TempFolder folder;
  folder.AddFile("song.lab");
  folder.AddFile("score.LAB");
  std::filesystem::create_directory(FileSystemPath(folder.File("take.lab")));
  const std::string song = folder.File("song.lab");
  const std::string score = folder.File("score.LAB");
  const std::string named_like_a_song = folder.File("take.lab");  // a folder
  using Items = std::vector<std::string>;
  const struct {
    Items items;
    HandedItems dropped;
    HandedItems command_line;
  } cases[] = {
      {{"/a", song}, {"/a", song}, {"/a", song}},
      {{song, "/a"}, {"/a", song}, {song, std::nullopt}},
      {{song}, {std::nullopt, song}, {song, std::nullopt}},
      {{"/a", score, song}, {"/a", score}, {"/a", score}},
      {{"/a", named_like_a_song}, {"/a", std::nullopt}, {"/a", std::nullopt}},
      {{"", song}, {std::nullopt, song}, {std::nullopt, std::nullopt}},
      {{"/a", "/b"}, {"/a", std::nullopt}, {"/a", std::nullopt}},
  };
  for (const auto& c : cases) {
    const HandedItems dropped = DroppedItems(c.items);
    EXPECT_EQ(dropped.item, c.dropped.item) << c.items[0] << " " << c.items[1];
    EXPECT_EQ(dropped.song, c.dropped.song) << c.items[0] << " " << c.items[1];
    const HandedItems given = CommandLineItems(c.items);
    EXPECT_EQ(given.item, c.command_line.item) << c.items[0] << " " << c.items[1];
    EXPECT_EQ(given.song, c.command_line.song) << c.items[0] << " " << c.items[1];
  }
}

// The text of the box stands as typed; only the quotes of a pasted path that names nothing as it
// stands come off.
TEST(PathTextAsTyped, TakesOffOnlyTheQuotesOfAPastedPath) {
  const TempFolder folder("キャラ");
  const std::string& chara = folder.path();
  const struct {
    std::string typed;
    std::string meant;
  } cases[] = {
      {chara, chara},
      {"\"" + chara + "\"", chara},
      {"\"" + folder.File("gone") + "\"", folder.File("gone")},  // reported as typed without them
      {" \"" + chara + "\"", " \"" + chara + "\""},              // nothing else is trimmed
      {"\"" + chara + "\" ", "\"" + chara + "\" "},
      {"\"" + chara, "\"" + chara},
      {chara + " ", chara + " "},
      {"\"\"", "\"\""},
      {"\"", "\""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PathTextAsTyped(c.typed), c.meant) << c.typed;
#ifndef _WIN32
  // Outside Windows a name may hold quotes: a file so named is what the text names.
  folder.AddFile("\"quoted\"");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(FileSystemPath(chara));
  const std::string kept = PathTextAsTyped("\"quoted\"");
  std::filesystem::current_path(before);
  EXPECT_EQ(kept, "\"quoted\"");
#endif
}

}  // namespace
