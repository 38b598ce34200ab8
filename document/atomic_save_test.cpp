#include "document/atomic_save.h"

#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>
#include <string_view>

#include "test_support/test_folder.h"

namespace {

TEST(AtomicSaveTest, WritesANewFileAndLeavesNothingElse) {
  const TempFolder folder("docs");
  const std::string path = folder.File("chara.lqx");
  const SaveResult result = SaveFileAtomically(path, "<SingerConfig/>");
  EXPECT_TRUE(result.saved) << result.reason;
  EXPECT_EQ(result.path, path);
  EXPECT_EQ(result.reason, "");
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
  EXPECT_TRUE(result.saved) << result.reason;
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

}  // namespace
