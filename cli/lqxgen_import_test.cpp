// lqxgen on layered paintings: the real program, run as a child process.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "import/test_painting.h"
#include "layered/layered_file.h"
#include "messages/message_catalog.h"
#include "test_support/run_program.h"
#include "test_support/test_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kSampleFolder = std::string(LQX_EXAMPLES_DIR) + "/sample";

ProgramRun Lqxgen(const std::vector<std::string>& args, const std::string& cwd,
                  const char* locale = "C") {
  setenv("LC_ALL", locale, 1);
  unsetenv("LANGUAGE");
  return RunProgram(LQXGEN_PATH, args, cwd);
}

// The sample character as a painting: one layer per picture, named as its file, the base at the
// bottom and the fore layer on top.
std::string SamplePainting() { return WritePainting(PaintingOfPartsFolder(kSampleFolder)); }

TEST(LqxgenImportTest, PaintingGivesTheSampleDocumentAndIsReplacedOnlyWithForce) {
  const TempFolder work("work");
  WriteFileBytes(work.File("sample.psd"), SamplePainting());
  const ProgramRun run = Lqxgen({"sample.psd"}, work.path());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFileBytes(work.File("sample.lqx")),
            ReadFileBytes(std::string(LQX_EXAMPLES_DIR) + "/sample.lqx.expected"));

  const ProgramRun refused = Lqxgen({"sample.psd"}, work.path());
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_EQ(refused.err, "lqxgen: sample exists (use --force to replace it)\n");

  WriteFileBytes(work.File("sample") + "/mine.png", "");
  const ProgramRun foreign = Lqxgen({"-f", "sample.psd"}, work.path());
  EXPECT_EQ(foreign.exit_status, 1);
  EXPECT_EQ(foreign.err,
            "lqxgen: sample/mine.png was not written by an import: move it away to import "
            "sample.psd into its folder\n");
  fs::remove(work.File("sample") + "/mine.png");
  EXPECT_EQ(Lqxgen({"-f", "sample.psd"}, work.path()).exit_status, 0);
}

TEST(LqxgenImportTest, CheckListsEveryLayerAndWritesNothing) {
  const TempFolder work("work");
  WriteFileBytes(work.File("sample.psd"), SamplePainting());
  const ProgramRun run = Lqxgen({"--check", "sample.psd"}, work.path());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_NE(run.out.find("sample.psd (21 layers, top first)\n  fore "), std::string::npos);
  EXPECT_NE(run.out.find("  eye_open_p      part eye_open_p.png\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nno warnings\n"), std::string::npos);
  EXPECT_EQ(std::set<std::string>(ListFolder(work.path())), std::set<std::string>{"sample.psd"});
}

// A layer's name is the painting's text: a terminal's control sequence or a bidirectional
// override in it is listed escaped, and aligned by what is shown.
TEST(LqxgenImportTest, CheckShowsControlCharactersOfLayerNamesEscaped) {
  const TempFolder work("work");
  TestPainting painting;
  painting.width = painting.height = 4;
  const TestPicture opaque{4, 4, std::vector<uint8_t>(size_t{4} * 4 * 4, 255)};
  painting.layers = {TestPictureLayer("base", opaque),
                     TestPictureLayer("\x1b[2Jhair\xe2\x80\xae", opaque)};
  WriteFileBytes(work.File("odd.psd"), WritePainting(painting));
  const ProgramRun run = Lqxgen({"--check", "odd.psd"}, work.path());
  EXPECT_EQ(run.out.substr(0, run.out.find("\nwarning")),
            "odd.psd (2 layers, top first)\n"
            "  \\x1b[2Jhair\\u202e  merged into the base layer\n"
            "  base               part base.png");
}

// The other layers of a set of choices are drawn with every choice where the painting puts
// them, and the check says where.
TEST(LqxgenImportTest, CheckSaysWhereTheOtherLayersOfASetAreDrawn) {
  const TempFolder work("work");
  TestPainting painting;
  painting.width = painting.height = 4;
  const TestPicture opaque{4, 4, std::vector<uint8_t>(size_t{4} * 4 * 4, 255)};
  painting.layers = {TestPictureLayer("base", opaque)};
  AppendTestGroup(painting.layers, "hat",
                  {TestPictureLayer("shadow", opaque), TestPictureLayer("*red", opaque),
                   TestPictureLayer("band", opaque), TestPictureLayer("*blue", opaque),
                   TestPictureLayer("shine", opaque)});
  WriteFileBytes(work.File("hats.psd"), WritePainting(painting));
  const ProgramRun run = Lqxgen({"--check", "hats.psd"}, work.path());
  for (const char* line : {"  hat/shine   drawn over every picture of hat\n",
                           "  hat/band    drawn with every picture of hat, between them as "
                           "painted\n",
                           "  hat/shadow  drawn under every picture of hat\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
}

TEST(LqxgenImportTest, UnreadablePaintingWritesNothing) {
  const TempFolder work("work");
  WriteFileBytes(work.File("broken.psd"), "8BPS");
  const ProgramRun run = Lqxgen({"broken.psd"}, work.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err.rfind("lqxgen: cannot read broken.psd: ", 0), 0U) << run.err;
  EXPECT_EQ(ListFolder(work.path()), std::set<std::string>{"broken.psd"});
}

// What the import says of a layer it cannot draw as painted, and why it refuses a painting, reads
// in Japanese too.
TEST(LqxgenImportTest, LayerAndRefusalTextsHaveJapaneseTexts) {
  std::vector<MadeText> texts = {
      MadeText("not a PSD or PSB painting"),
      MadeText("colour mode {mode} is not supported (only RGB and grayscale are)",
               {MadeValue("mode", MadeText("CMYK"))}),
      MadeText("{depth}-bit {mode} is not supported (only 8 and 16 bits a channel are)",
               {MadeValue("depth", "32"), MadeValue("mode", MadeText("RGB"))}),
      MadeText("canvas size {size} is out of range (1 to {max})",
               {MadeValue("size", "40000x1"), MadeValue("max", "30000")})};
  for (uint32_t bit = 1; bit <= kFeatureWarped; bit <<= 1) {
    const auto feature = static_cast<LayerFeature>(bit);
    const MadeText text(LayerFeatureMessage(feature), {MadeValue("layer", "Group/Shadow")});
    // The message says the feature's name and what is done with it.
    EXPECT_EQ(text.English(), std::string("Group/Shadow: ") + LayerFeatureName(feature) + " " +
                                  LayerFeatureConsequence(feature));
    texts.push_back(text);
  }
  for (const MadeText& text : texts) {
    const std::string japanese = RenderMadeText(Language::kJapanese, text);
    EXPECT_NE(japanese, text.English());
    EXPECT_EQ(japanese.find_first_of("{}"), std::string::npos) << japanese;
  }
}

// A painting cut inside its layer and mask info is refused in Japanese from the first word to
// the last: the field it was cut in too, only the file's name stays as it is.
TEST(LqxgenImportTest, CutPaintingIsRefusedInJapaneseThroughAndThrough) {
  const std::string whole = SamplePainting();
  // Header, colour mode data and image resources come first, each after its 4-byte length.
  const auto length_at = [&whole](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(whole[at + i]);
    return size_t{value};
  };
  const size_t colour_data = 26;
  const size_t resources = colour_data + 4 + length_at(colour_data);
  const size_t layer_and_mask = resources + 4 + length_at(resources);
  ASSERT_GT(length_at(layer_and_mask), 8U);
  const TempFolder work("work");
  WriteFileBytes(work.File("cut.psd"), whole.substr(0, layer_and_mask + 8));

  const ProgramRun run = Lqxgen({"cut.psd"}, work.path(), "ja_JP.UTF-8");
  EXPECT_EQ(run.exit_status, 1);
  const std::string prefix = "lqxgen: cut.psd を読み込めません: ";
  ASSERT_TRUE(run.err.starts_with(prefix)) << run.err;
  const std::string reason = run.err.substr(prefix.size());
  EXPECT_NE(reason.find("レイヤーとマスクの情報"), std::string::npos) << reason;
  EXPECT_FALSE(std::any_of(reason.begin(), reason.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  })) << reason;
  const ProgramRun english = Lqxgen({"cut.psd"}, work.path());
  EXPECT_TRUE(
      english.err.starts_with("lqxgen: cannot read cut.psd: truncated layer and mask info at "
                              "offset "))
      << english.err;
}

// The system's reason for a painting that is not there reads in Japanese too.
TEST(LqxgenImportTest, MissingPaintingsReasonIsInJapanese) {
  const TempFolder work("work");
  const ProgramRun run = Lqxgen({"missing.psd"}, work.path(), "ja_JP.UTF-8");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err,
            "lqxgen: missing.psd を読み込めません: そのようなファイルやフォルダはありません\n");
}

}  // namespace
