#include "preview/document_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> AsPaths(const std::vector<DocumentPicture>& pictures) {
  std::vector<std::string> paths;
  paths.reserve(pictures.size());
  for (const DocumentPicture& picture : pictures) paths.push_back(picture.path);
  return paths;
}

TEST(DocumentPicturesTest, ListsEveryPictureOnceInDocumentOrder) {
  std::string error;
  const std::vector<DocumentPicture> hand =
      FindPicturePaths(ReadFile(LQX_PREVIEW_TESTS_DIR "/hand_edited.lqx"), error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(AsPaths(hand), (std::vector<std::string>{
                               "parts/back.png",
                               "parts/fore.png",
                               "parts/hat red.png",
                               "parts/hat_blue.png",
                               "parts/glasses.png",
                               "parts/frame_a.png",
                               "parts/frame_b.png",
                               "parts/m_open.png",
                               "parts/m_shut.png",
                               "parts/red_p.png",
                               "parts/blue_p.png",
                               "parts/glasses_p.png",
                               "parts/wink_p.png",
                           }));

  // The sample names 21 files; mouth_a serves two mouths and the eye previews two triggers.
  const std::vector<DocumentPicture> sample =
      FindPicturePaths(ReadFile(LQX_EXAMPLES_DIR "/sample.lqx.expected"), error);
  EXPECT_EQ(sample.size(), 21u);

  // Decoded paths; an empty one, a reference without a path and another element's path are no
  // pictures.
  EXPECT_EQ(AsPaths(FindPicturePaths(
                "<SingerConfig><Image path=\"a&amp;b.png\"/><Image path=\"\"/><Image/>"
                "<Set><Image imageName=\"a\"/></Set><Size path=\"no.png\"/>"
                "<Trigger preview=\"a&#38;b.png\"/><Trigger preview=\"p.png\"/></SingerConfig>",
                error)),
            (std::vector<std::string>{"a&b.png", "p.png"}));

  EXPECT_TRUE(FindPicturePaths("<SingerConfig><Image path=\"a.png\">", error).empty());
  EXPECT_NE(error, "");
}

TEST(DocumentPicturesTest, OnlyPathsInsideTheDocumentsFolderAreShown) {
  const char* inside[] = {"a.png",       "sub/a.png",       "sub\\a.png", "./a.png",
                          "a/../b.png",  "a/b/../../c.png", "..a.png",    "a..b/c.png",
                          "sub/C:x.png", "キャラ/目.png"};
  for (const char* path : inside) EXPECT_EQ(WhyPictureIsOutside(path), std::nullopt) << path;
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
