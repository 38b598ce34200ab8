#include "document/atomic_save.h"

#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>
#include <string_view>

#include "base/file_error.h"
#include "base/platform_path.h"
#include "document/temporary_name.h"
#include "test_support/test_folder.h"

namespace {

TEST(AtomicSaveTest, WritesANewFileAndLeavesNothingElse) {
  const TempFolder folder("docs");
  const std::string path = folder.File("chara.lqx");
  const SaveResult result = SaveFileAtomically(path, "<SingerConfig/>");
  EXPECT_TRUE(result.saved) << result.reason.English();
  EXPECT_EQ(result.path, path);
  EXPECT_TRUE(result.reason.empty());
  EXPECT_EQ(ReadFileBytes(path), "<SingerConfig/>");
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"chara.lqx"});
}

TEST(AtomicSaveTest, ProducerPiecesAreJoinedAndAThrowingProducerLeavesNothing) {
  const TempFolder folder("docs");
  const std::string path = folder.File("chara.lqx");
  WriteFileBytes(path, "old");
  const SaveResult result = SaveFileAtomically(path, [](const auto& write) {
    for (const std::string_view piece : {"<a>", "", "text", "</a>"}) EXPECT_TRUE(write(piece));
  });
  EXPECT_TRUE(result.saved) << result.reason.English();
  EXPECT_EQ(ReadFileBytes(path), "<a>text</a>");

  EXPECT_THROW(SaveFileAtomically(path,
                                  [](const auto& write) {
                                    write("<half");
                                    throw std::bad_alloc();
                                  }),
               std::bad_alloc);
  EXPECT_EQ(ReadFileBytes(path), "<a>text</a>");
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"chara.lqx"});
}

// A target whose own name is legal gets a temporary name that is legal too: its own name while
// that fits in 255 bytes, a hash of it beyond. Either form is recognised for that target only.
// A file another program writes by name: a save of the same target meanwhile leaves it alone,
// and it ends at the target or nowhere.
TEST(AtomicSaveTest, ATemporaryFileBesideIsHeldUntilItIsPutInPlaceOrGone) {
  const TempFolder folder("clips");
  const std::string path = folder.File("クリップ.mp4");
  {
    const TemporaryFileBeside abandoned(path);
    WriteFileBytes(abandoned.path(), "half");
    EXPECT_EQ(ListFolder(folder.path()).size(), 1u);
  }
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{});

  WriteFileBytes(path, "old");
  TemporaryFileBeside temporary(path);
  EXPECT_TRUE(IsTemporaryNameOf(LastPathComponent(temporary.path()), "クリップ.mp4"))
      << temporary.path();
  WriteFileBytes(temporary.path(), "video");
  RemoveStaleTemporaryFiles(path);
  ASSERT_EQ(ReadFileBytes(temporary.path()), "video");
  const SaveResult kept = temporary.PutInPlace([] { return false; });
  EXPECT_TRUE(kept.kept_existing);
  EXPECT_EQ(ReadFileBytes(path), "old");
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"クリップ.mp4"});

  TemporaryFileBeside replacing(path);
  WriteFileBytes(replacing.path(), "video");
  const SaveResult saved = replacing.PutInPlace();
  EXPECT_TRUE(saved.saved) << saved.reason.English();
  EXPECT_EQ(ReadFileBytes(path), "video");
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"クリップ.mp4"});

  // A folder at the target is refused before anything is made.
  EXPECT_THROW(TemporaryFileBeside{folder.path()}, FileError);
}

TEST(AtomicSaveTest, TemporaryNamesStayLegalForLongTargets) {
  std::mt19937_64 random(7);
  for (const size_t length : {1u, 241u, 242u, 251u, 255u}) {
    const std::string leaf(length, 'n');
    const std::string temp = TemporaryNameBeside("docs/" + leaf, random);
    ASSERT_TRUE(temp.starts_with("docs/.")) << temp;
    const std::string name = temp.substr(5);
    EXPECT_LE(name.size(), 255u) << length;
    EXPECT_EQ(name.starts_with("." + leaf + "."), length <= 241) << length;
    EXPECT_TRUE(IsTemporaryNameOf(name, leaf)) << name;
    EXPECT_FALSE(IsTemporaryNameOf(name, leaf + "x")) << name;
  }
}

}  // namespace
