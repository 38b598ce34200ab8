// The check of a painting says every warning its import would give, the import's own and the
// document's, on test paintings in painters' habits and on real paintings of other programs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/lqxgen_run.h"
#include "import/test_painting.h"
#include "test_support/test_folder.h"

namespace {

namespace fs = std::filesystem;

struct Said {
  int status = 0;
  std::vector<std::string> warnings;
  std::string err;
};

// The warnings a run gives, without the prefixes that differ between the check's report
// ("warning: ...") and an import's lines ("lqxgen: warning: WHERE: ...").
Said RunLqxgenIn(const std::vector<std::string>& args, const std::string& where) {
  std::ostringstream out;
  std::ostringstream err;
  Said said;
  said.status = RunLqxgen(args, Language::kEnglish, out, err);
  said.err = err.str();
  std::istringstream check(out.str());
  for (std::string line; std::getline(check, line);) {
    if (line.starts_with("warning: ")) said.warnings.push_back(line.substr(9));
  }
  std::istringstream import(err.str());
  for (std::string line; std::getline(import, line);) {
    for (const std::string& prefix : {"lqxgen: warning: " + where + ".psd: ",
                                      "lqxgen: warning: " + where + ".psb: ",
                                      "lqxgen: warning: " + where + ": "}) {
      if (line.starts_with(prefix)) said.warnings.push_back(line.substr(prefix.size()));
    }
  }
  return said;
}

struct CheckedAndImported {
  Said check;
  Said import;  // not run when the check cannot read the painting
};

// Checks, then imports, the painting at a copy in a fresh folder.
CheckedAndImported CheckThenImport(const std::string& bytes, const std::string& extension) {
  const TempFolder work("work");
  const std::string painting = work.File("chara" + extension);
  WriteFileBytes(painting, bytes);
  const std::string folder = work.File("chara");
  CheckedAndImported said;
  said.check = RunLqxgenIn({"--check", painting}, folder);
  if (said.check.err.find("cannot read") == std::string::npos) {
    said.import = RunLqxgenIn({painting}, folder);
  }
  return said;
}

// The check says what the import says; false when the painting cannot be read.
bool ExpectCheckSaysWhatImportSays(const std::string& bytes, const std::string& extension) {
  const CheckedAndImported said = CheckThenImport(bytes, extension);
  const Said& check = said.check;
  const Said& import = said.import;
  if (check.err.find("cannot read") != std::string::npos) return false;
  EXPECT_EQ(import.status, 0) << import.err;
  EXPECT_EQ(check.warnings, import.warnings);
  EXPECT_EQ(check.status, import.warnings.empty() ? 0 : 1);
  return true;
}

TEST(CheckForeseesImportTest, TestPaintingsInPaintersHabits) {
  const TestPicture opaque{6, 4, std::vector<uint8_t>(size_t{6} * 4 * 4, 255)};
  TestPicture corner{6, 4, std::vector<uint8_t>(size_t{6} * 4 * 4, 0)};
  corner.rgba[3] = 255;
  const auto painting = [](std::vector<TestLayer> layers) {
    TestPainting p;
    p.width = 6;
    p.height = 4;
    p.layers = std::move(layers);
    return WritePainting(p);
  };
  std::vector<TestLayer> eyes_and_mouths{TestPictureLayer("base", opaque)};
  AppendTestGroup(eyes_and_mouths, "!目",
                  {TestPictureLayer("*閉じ", corner, true), TestPictureLayer("*開き", corner)});
  AppendTestGroup(eyes_and_mouths, "!口",
                  {TestPictureLayer("*あ", corner, true), TestPictureLayer("*ん", corner)});
  std::vector<TestLayer> choices{TestPictureLayer("base", opaque)};
  AppendTestGroup(choices, "hat", {TestPictureLayer("*red", corner)});
  const std::string cases[] = {
      painting({TestPictureLayer("base", opaque)}),
      painting({TestPictureLayer("base", opaque), TestPictureLayer("mouth_a", corner),
                TestPictureLayer("mouth_a", corner), TestPictureLayer("eye_open", corner)}),
      painting(eyes_and_mouths),
      painting(choices),
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(ExpectCheckSaysWhatImportSays(cases[i], ".psd"));
  }
}

// An incomplete blink and missing mouth shapes are said once, by the import in the painter's
// words, not again by the document in the folder's.
TEST(CheckForeseesImportTest, AnIncompleteBlinkAndMissingShapesAreSaidOnce) {
  TestPicture corner{6, 4, std::vector<uint8_t>(size_t{6} * 4 * 4, 0)};
  corner.rgba[3] = 255;
  TestPainting painting;
  painting.width = 6;
  painting.height = 4;
  painting.layers = {TestPictureLayer("base", corner)};
  AppendTestGroup(painting.layers, "!目",
                  {TestPictureLayer("*閉じ", corner, true), TestPictureLayer("*開き", corner)});
  AppendTestGroup(painting.layers, "!口",
                  {TestPictureLayer("*あ", corner, true), TestPictureLayer("*ん", corner)});
  const CheckedAndImported said = CheckThenImport(WritePainting(painting), ".psd");
  const Said& check = said.check;
  const Said& import = said.import;
  EXPECT_EQ(check.warnings, import.warnings);
  const auto count = [&](const std::string& words) {
    return std::count_if(import.warnings.begin(), import.warnings.end(),
                         [&](const std::string& line) { return line.find(words) != line.npos; });
  };
  EXPECT_EQ(count("blink gets no preview"), 1) << import.err;
  EXPECT_EQ(count("has no layer"), 1) << import.err;
  EXPECT_EQ(count("set is incomplete"), 0) << import.err;
  EXPECT_EQ(count("missing mouth shapes"), 0) << import.err;
}

// The picture a painting stores of itself, where it differs from the layers as the import draws
// them, is said by the check as by the import.
TEST(CheckForeseesImportTest, ADifferenceFromTheStoredPictureIsSaidOnce) {
  const TestPicture opaque{6, 4, std::vector<uint8_t>(size_t{6} * 4 * 4, 255)};
  TestPicture shadowed = opaque;
  for (size_t i = 0; i < 8; ++i) shadowed.rgba[i] = 0;  // a shadow over the first two pixels
  TestPainting painting;
  painting.width = 6;
  painting.height = 4;
  painting.layers = {WithLayerEffect(TestPictureLayer("base", opaque))};
  painting.composite = TestComposite(shadowed);
  const CheckedAndImported said = CheckThenImport(WritePainting(painting), ".psd");
  const Said& check = said.check;
  const Said& import = said.import;
  EXPECT_EQ(check.warnings, import.warnings);
  EXPECT_EQ(std::count(import.warnings.begin(), import.warnings.end(),
                       "the picture the painting stores of itself differs from its layers as the "
                       "import draws them in 2 pixels, within 2x1 at 0,0: the import does not "
                       "draw everything of base"),
            1)
      << import.err;
}

TEST(CheckForeseesImportTest, RealPaintingsOfOtherPrograms) {
  const fs::path corpus = LQX_LAYERED_CORPUS;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "needs the shared paintings at " << corpus;
  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".psd" && extension != ".psb") continue;
    SCOPED_TRACE(entry.path().string());
    compared += ExpectCheckSaysWhatImportSays(ReadFileBytes(entry.path().string()), extension);
  }
  std::cout << "check and import compared on " << compared << " paintings\n";
  EXPECT_GT(compared, 100);
}

}  // namespace
