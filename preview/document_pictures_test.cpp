/*
 * Checks that FindPicturePaths lists each distinct picture path once, in document order, for a
 * hand-edited document and the sample. It also checks that an unreadable document gives an empty
 * list and an error. Finally it checks that WhyPictureIsOutside accepts relative paths that stay
 * inside the document's folder and rejects every other kind listed.
 */
#include "preview/document_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads the whole file as raw bytes, so the documents reach the parser unchanged.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::pair<std::string, std::vector<std::string>>> AsPairs(
    const std::vector<DocumentPicture>& pictures) {
  std::vector<std::pair<std::string, std::vector<std::string>>> pairs;
  pairs.reserve(pictures.size());
  for (const DocumentPicture& picture : pictures) pairs.emplace_back(picture.path, picture.users);
  return pairs;
}

// The hand-edited document mixes Image paths and Trigger previews; the expected list keeps the
// order of first naming and keeps a path with a space exactly as written.
TEST(DocumentPicturesTest, ListsEveryPictureOnceWithWhoNamesIt) {
  std::string error;
  const std::vector<DocumentPicture> hand =
      FindPicturePaths(ReadFile(LQX_PREVIEW_TESTS_DIR "/hand_edited.lqx"), error);
  EXPECT_EQ(error, "");
  using Users = std::vector<std::string>;
  EXPECT_EQ(AsPairs(hand), (std::vector<std::pair<std::string, Users>>{
                               {"parts/back.png", {"Image back"}},
                               {"parts/fore.png", {"Image fore"}},
                               {"parts/hat red.png", {"Image hat_red"}},
                               {"parts/hat_blue.png", {"Image hat_blue"}},
                               {"parts/glasses.png", {"Image glasses"}},
                               {"parts/frame_a.png", {"Image frame_a"}},
                               {"parts/frame_b.png", {"Image frame_b"}},
                               {"parts/m_open.png", {"Image m_open"}},
                               {"parts/m_shut.png", {"Image m_shut"}},
                               {"parts/red_p.png", {"the preview of red"}},
                               {"parts/blue_p.png", {"the preview of blue"}},
                               {"parts/glasses_p.png", {"the preview of glasses"}},
                               {"parts/wink_p.png", {"the preview of ウインク"}},
                           }));

  // The sample names 21 files; mouth_a serves two mouths and the eye previews two triggers.
  const std::vector<DocumentPicture> sample =
      FindPicturePaths(ReadFile(LQX_EXAMPLES_DIR "/sample.lqx.expected"), error);
  // Counts distinct paths, so a file named by several entries counts once.
  EXPECT_EQ(sample.size(), 21u);
  for (const DocumentPicture& picture : sample) {
    if (picture.path == "sample/mouth_a.png") {
      EXPECT_EQ(picture.users, (Users{"Image a", "Image aa"}));
    }
  }

  // Both tags stay unclosed, so the reader reports an error; the list is then empty even though a
  // path had already been seen.
  EXPECT_TRUE(FindPicturePaths("<SingerConfig><Image path=\"a.png\">", error).empty());
  EXPECT_NE(error, "");
}

TEST(DocumentPicturesTest, OnlyPathsInsideTheDocumentsFolderAreShown) {
  // ".." only counts as a whole segment: "..a.png" and "a..b/c.png" stay inside, and a drive-like
  // "C:" only matters at the start, as "sub/C:x.png" shows.
  const char* inside[] = {"a.png",       "sub/a.png",       "sub\\a.png", "./a.png",
                          "a/../b.png",  "a/b/../../c.png", "..a.png",    "a..b/c.png",
                          "sub/C:x.png", "キャラ/目.png"};
  for (const char* path : inside) EXPECT_EQ(WhyPictureIsOutside(path), std::nullopt) << path;
  // Rejected are paths that climb above the folder with either separator, absolute and root paths,
  // network shares, drive-letter paths with or without a separator, a "file:" scheme, and the bare
  // "..".
  const char* outside[] = {"../a.png",
                           "../../secret/private.png",
                           "a/../../b.png",
                           "..\\a.png",
                           "a\\..\\..\\b.png",
                           "./../a.png",
                           "/etc/passwd",
                           "\\a.png",
                           "//host/share/a.png",
                           "\\\\host\\share\\a.png",
                           "C:a.png",
                           "C:\\Windows\\a.png",
                           "file:a.png",
                           "..",
                           "/"};
  for (const char* path : outside) EXPECT_NE(WhyPictureIsOutside(path), std::nullopt) << path;
}

}  // namespace
