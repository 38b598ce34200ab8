#include "examples/sample_face.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/platform_file.h"
#include "examples/png_writer.h"
#include "test_support/png_content.h"
#include "test_support/test_folder.h"

namespace {

// The committed sample must be what the drawing program draws now: a change to the drawing that
// was not followed by a redraw (build/examples/draw_sample examples/sample) shows up here.
TEST(SampleFaceTest, CommittedPicturesAreWhatTheProgramDraws) {
  const std::filesystem::path folder = LQX_SAMPLE_DIR;
  std::set<std::string> drawn_names;
  for (const SamplePart& part : DrawSampleParts()) {
    drawn_names.insert(part.file_name);
    EXPECT_EQ(part.picture.width(), kSampleSize);
    EXPECT_EQ(part.picture.height(), kSampleSize);
    const std::string committed = ReadFileBytes(Utf8OfPath(folder / part.file_name));
    EXPECT_TRUE(PngPictureContent(committed) == PngPictureContent(EncodePng(part.picture)))
        << part.file_name << " differs from its drawing; redraw the sample";
  }
  std::set<std::string> committed_names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    committed_names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(committed_names, drawn_names);
}

}  // namespace
