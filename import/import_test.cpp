/*
 * Tests the import end to end. A painting built in memory is written to disk, read back, planned
 * with PlanImport and drawn into a parts folder by WritePartPictures. The results are then checked
 * against the sample pictures, the expected plan and fates, the folder scan and the generated
 * document. Helpers build the paintings from the sample folder's pictures, listing layers bottom
 * first, and compare pixels as straight RGBA. ImportInto and DrawPartsInto hold the write, read,
 * plan and draw steps that the tests share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "base/file_error.h"
#include "catalog/part_catalog.h"
#include "catalog/part_role.h"
#include "generate/generate_document.h"
#include "import/composite_layer.h"
#include "import/import_plan.h"
#include "import/import_target.h"
#include "import/import_warning_texts.h"
#include "import/parts_folder_writer.h"
#include "import/shown_choice_check.h"
#include "import/test_painting.h"
#include "layered/layer_compositor.h"
#include "layered/psd_reader.h"
#include "test_support/test_folder.h"

namespace {

const std::string kSampleDir = std::string(LQX_EXAMPLES_DIR) + "/sample";

TestPicture SamplePicture(const std::string& name) {
  return DecodeTestPng(ReadFileBytes(JoinFolderEntry(kSampleDir, name + ".png")));
}

// Pixels compare as straight RGBA; a fully transparent pixel has no colour.
int MaxPixelDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // 256 is beyond any channel difference of 0 to 255, so pictures of different sizes fail every
  // comparison in these tests, whether it allows 0 or 2.
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t p = 0; p < a.size(); p += 4) {
    // Where both pixels are fully transparent, only alpha is compared, and it is 0 on both sides.
    // So a transparent pixel stored as (255,0,0,0) equals (0,0,0,0).
    const int channels = a[p + 3] == 0 && b[p + 3] == 0 ? 0 : 4;
    for (int c = channels == 0 ? 3 : 0; c < 4; ++c) {
      worst = std::max(worst, std::abs(int{a[p + c]} - int{b[p + c]}));
    }
  }
  return worst;
}

// Draws straight RGBA src over dst.
void Over(std::vector<uint8_t>& dst, const std::vector<uint8_t>& src) {
  for (size_t p = 0; p < dst.size(); p += 4) {
    const double sa = src[p + 3] / 255.0;
    const double da = dst[p + 3] / 255.0;
    // Straight-alpha "over": a half-transparent src (sa ≈ 0.502) over an opaque dst gives a = 1,
    // and each colour becomes 0.502·src + 0.498·dst. Where both pixels are transparent, a is 0 and
    // the colour is set to 0 instead of dividing by zero.
    const double a = sa + da * (1 - sa);
    for (int c = 0; c < 3; ++c) {
      const double v = a == 0 ? 0 : (src[p + c] * sa + dst[p + c] * da * (1 - sa)) / a;
      dst[p + c] = static_cast<uint8_t>(std::lround(v));
    }
    dst[p + 3] = static_cast<uint8_t>(std::lround(a * 255));
  }
}

struct Imported {
  LayeredFile file;
  ImportPlan plan;
};

// Draws the painting's parts into a new folder of its name.
void DrawPartsInto(const LayeredFile& file, const ImportPlan& plan, const std::string& folder) {
  std::filesystem::create_directory(folder);
  WritePartPictures(file, plan, folder);
}

// Writes the painting to painting_path, reads it back with the full read, plans it and draws its
// parts beside it, so "chara.psd" gives the folder "chara".
Imported ImportInto(const TestPainting& painting, const std::string& painting_path) {
  WriteFileBytes(painting_path, WritePainting(painting));
  Imported imported;
  imported.file = ReadLayeredFile(painting_path);
  imported.plan = PlanImport(imported.file);
  DrawPartsInto(imported.file, imported.plan, PartsFolderOf(painting_path));
  return imported;
}

TEST(ImportTest, SamplePaintingGivesTheSampleFolderAndDocument) {
  // The sample folder turned into a painting must come back unchanged. Each picture must match
  // pixel for pixel, no other file may appear, no warning may be raised, and the generated
  // document must equal the expected one byte for byte.
  const TestPainting painting = PaintingOfPartsFolder(kSampleDir);
  std::vector<std::string> names;
  // The layer names are collected before the import, because they are the names of the pictures
  // the folder should hold.
  for (const TestLayer& layer : painting.layers) names.push_back(layer.name);
  TempFolder work("work");
  const Imported imported = ImportInto(painting, work.File("sample.psd"));
  EXPECT_TRUE(imported.plan.warnings.empty());

  const std::string folder = work.File("sample");
  std::set<std::string> expected_files;
  for (const std::string& name : names) {
    expected_files.insert(name + ".png");
    const TestPicture written =
        DecodeTestPng(ReadFileBytes(JoinFolderEntry(folder, name + ".png")));
    EXPECT_EQ(MaxPixelDifference(written.rgba, SamplePicture(name).rgba), 0) << name;
  }
  EXPECT_EQ(ListFolder(folder), expected_files);

  // The callback answers false to every path it is given. The test then expects the document
  // beside the folder as "sample.lqx".
  const GenerateResult result =
      GenerateDocument(folder, {}, [](const std::string&) { return false; });
  ASSERT_EQ(result.outcome, GenerateOutcome::kFinished);
  EXPECT_EQ(ReadFileBytes(work.File("sample.lqx")),
            ReadFileBytes(std::string(LQX_EXAMPLES_DIR) + "/sample.lqx.expected"));
  EXPECT_TRUE(result.diagnosis.warnings.empty());
}

// A picture of the sample's size with one colour where the mask picture has any alpha.
TestPicture Tinted(const std::string& shape, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha = 255) {
  TestPicture picture = SamplePicture(shape);
  for (size_t p = 0; p < picture.rgba.size(); p += 4) {
    // Transparent pixels stay as they are. Every other pixel, soft edges included, takes the one
    // colour and the one alpha.
    if (picture.rgba[p + 3] == 0) continue;
    picture.rgba[p] = r;
    picture.rgba[p + 1] = g;
    picture.rgba[p + 2] = b;
    picture.rgba[p + 3] = alpha;
  }
  return picture;
}

// A painting as painters lay one out: eye and mouth groups, a group of variations, loose body
// and hair layers and a clipped multiply shade.
TestPainting PainterPainting() {
  TestPainting painting;
  // Layers are listed bottom first: 肌 is the lowest, followed by its clipped shade, and 髪 and メモ
  // lie on top. A third argument of true hides a layer, so the shown state is 開き, ん, 通常 and the
  // hair.
  painting.width = painting.height = 256;
  auto& layers = painting.layers;
  layers.push_back(TestPictureLayer("肌", SamplePicture("base")));
  TestLayer shade = TestPictureLayer("影", Tinted("cheek_blush", 120, 60, 160, 128));
  shade.clipping = true;
  shade.blend_key = "mul ";
  layers.push_back(shade);
  AppendTestGroup(layers, "!目",
                  {TestPictureLayer("*閉じ", SamplePicture("eye_close"), true),
                   TestPictureLayer("*半目", SamplePicture("eye_thin"), true),
                   TestPictureLayer("*開き", SamplePicture("eye_open"))});
  std::vector<TestLayer> mouths;
  const std::pair<const char*, const char*> kMouths[] = {{"*あ", "mouth_a"}, {"*い", "mouth_i"},
                                                         {"*う", "mouth_u"}, {"*え", "mouth_e"},
                                                         {"*お", "mouth_o"}, {"*ん", "mouth_n"}};
  for (const auto& [name, picture] : kMouths) {
    // Every mouth except *ん is hidden, so *ん is the shown shape.
    mouths.push_back(TestPictureLayer(name, SamplePicture(picture), std::string(name) != "*ん"));
  }
  AppendTestGroup(layers, "!口", mouths);
  AppendTestGroup(layers, "眉",
                  {TestPictureLayer("*怒り", SamplePicture("brow_angry"), true),
                   TestPictureLayer("*通常", SamplePicture("brow_normal"))});
  layers.push_back(TestPictureLayer("髪", SamplePicture("fore")));
  // A hidden black layer in an eye's shape, which the plan leaves out as kHidden.
  layers.push_back(TestPictureLayer("メモ", Tinted("eye_open", 0, 0, 0), true));
  return painting;
}

TEST(ImportTest, PainterConventionsGiveBlinkMouthsChoicesAndTheShownState) {
  TempFolder work("work");
  const Imported imported = ImportInto(PainterPainting(), work.File("chara.psd"));
  std::map<std::string, PlannedPart::Kind> kinds;
  for (const PlannedPart& part : imported.plan.parts) kinds[part.file_name] = part.kind;
  using K = PlannedPart::Kind;
  // The groups are named in Japanese, so their parts get the folder's Japanese words.
  const std::map<std::string, PlannedPart::Kind> expected{{"base", K::kBase},
                                                          {"fore", K::kFore},
                                                          {"目_開目", K::kEyeFrame},
                                                          {"目_薄目", K::kEyeFrame},
                                                          {"目_閉目", K::kEyeFrame},
                                                          {"口_あ", K::kMouthShape},
                                                          {"口_い", K::kMouthShape},
                                                          {"口_う", K::kMouthShape},
                                                          {"口_え", K::kMouthShape},
                                                          {"口_お", K::kMouthShape},
                                                          {"口_ん", K::kMouthShape},
                                                          {"眉_通常", K::kChoice},
                                                          {"眉_怒り", K::kChoice},
                                                          {"眉_通常_p", K::kDrawnPreview},
                                                          {"眉_怒り_p", K::kDrawnPreview},
                                                          {"目_開目_p", K::kDrawnPreview}};
  // The maps are compared exactly, so a missing or extra part fails as surely as a wrong kind. The
  // mouths get no drawn preview, and the eye gets only one.
  EXPECT_EQ(kinds, expected);
  EXPECT_TRUE(imported.plan.warnings.empty());

  const std::string folder = work.File("chara");
  const GenerateResult result =
      GenerateDocument(folder, {}, [](const std::string&) { return false; });
  ASSERT_EQ(result.outcome, GenerateOutcome::kFinished);
  const std::string document = ReadFileBytes(work.File("chara.lqx"));
  for (const char* expected_text :
       {"trigger=\"瞬き\"", "path=\"chara/目_閉目.png\"", "path=\"chara/口_う.png\"",
        "chara/眉_怒り.png", "chara/眉_通常_p.png"}) {
    EXPECT_NE(document.find(expected_text), std::string::npos) << expected_text;
  }

  // The state the painting shows, drawn from the written parts, is the painting's picture.
  std::vector<uint8_t> state(size_t{256} * 256 * 4, 0);
  // The parts are laid bottom to top in the painting's stacking order. A difference of up to 2
  // allows for rounding in Over compared with the compositor.
  for (const char* part : {"base", "目_開目", "口_ん", "眉_通常", "fore"}) {
    Over(state,
         DecodeTestPng(ReadFileBytes(JoinFolderEntry(folder, std::string(part) + ".png"))).rgba);
  }
  EXPECT_LE(MaxPixelDifference(state, ComposeVisibleLayers(imported.file).rgba), 2);
  const TestPicture preview = DecodeTestPng(ReadFileBytes(folder + "/眉_怒り_p.png"));
  // The drawn preview is 128 pixels wide, not the painting's 256.
  EXPECT_EQ(preview.width, 128);
}

// An import reads a painting with its layers' pixels left packed: the plan, its warnings and every
// picture are those of a full read, clipped shade, overlap test and drawn previews included.
TEST(ImportTest, PixelsLeftStoredGiveTheSamePlanAndPictures) {
  // Two copies of the same painting are written: one is read in full, and the other is read the
  // way an import reads it.
  TestPainting painting = PainterPainting();
  // The extra layer sits between the eye and mouth groups, so the plan moves it and warns, and the
  // comparison covers a warning as well.
  painting.layers.insert(painting.layers.begin() + 7,
                         TestPictureLayer("まつげ", Tinted("eye_open", 10, 10, 10)));
  TempFolder work("work");
  WriteFileBytes(work.File("full.psd"), WritePainting(painting));
  WriteFileBytes(work.File("left.psd"), WritePainting(painting));
  const LayeredFile full = ReadLayeredFile(work.File("full.psd"));
  const LayeredFile left = ReadPaintingToImport(work.File("left.psd"));
  // This confirms that the pixels really were left packed before anything is compared.
  ASSERT_TRUE(left.layers[0].rgba.empty());
  const ImportPlan full_plan = PlanImport(full);
  const ImportPlan left_plan = PlanImport(left);
  // The warning counts must agree, and the last warning must be the moved layer's; the kinds of
  // the other warnings are not compared.
  ASSERT_EQ(left_plan.warnings.size(), full_plan.warnings.size());
  EXPECT_EQ(left_plan.warnings.back().kind, ImportWarning::Kind::kMovedChangesPicture);
  DrawPartsInto(full, full_plan, work.File("full"));
  DrawPartsInto(left, left_plan, work.File("left"));
  const std::set<std::string> files = ListFolder(work.File("full"));
  EXPECT_EQ(ListFolder(work.File("left")), files);
  // Both folders must hold the same names, and each PNG must hold the same RGBA bytes.
  for (const std::string& name : files) {
    if (!name.ends_with(".png")) continue;
    EXPECT_EQ(DecodeTestPng(ReadFileBytes(JoinFolderEntry(work.File("left"), name))).rgba,
              DecodeTestPng(ReadFileBytes(JoinFolderEntry(work.File("full"), name))).rgba)
        << name;
  }
}

TEST(ImportTest, AnUnreadablePaintingWritesNothing) {
  TempFolder work("work");
  // The file's start looks like a painting's, but the rest is text. The read throws, and since
  // nothing is planned or drawn, the work folder holds only the painting.
  WriteFileBytes(work.File("broken.psd"), "8BPS not really");
  EXPECT_THROW(ReadLayeredFile(work.File("broken.psd")), FileError);
  EXPECT_EQ(ListFolder(work.path()), std::set<std::string>{"broken.psd"});
}

}  // namespace

namespace {

TEST(ImportPlanTest, LayersGoToTheNearerSideAndWarningsNameWhatChanges) {
  TestPainting painting = PainterPainting();
  // Between the eye group and the mouth group: nearer the bottom, so merged into the base, and it
  // overlaps the eye frames it passes. The brows show the angry choice instead of the default.
  painting.layers.insert(painting.layers.begin() + 7,
                         TestPictureLayer("まつげ", Tinted("eye_open", 10, 10, 10)));
  // The brows now show *怒り instead of the default *通常. The plan itself raises no warning for this;
  // CompareShownChoices reports it separately.
  for (TestLayer& layer : painting.layers) {
    if (layer.name == "*怒り") layer.hidden = false;
    if (layer.name == "*通常") layer.hidden = true;
  }
  TempFolder work("work");
  WriteFileBytes(work.File("chara.psd"), WritePainting(painting));
  const LayeredFile file = ReadLayeredFile(work.File("chara.psd"));
  const ImportPlan plan = PlanImport(file);

  std::map<std::string, std::pair<LayerFate::Kind, std::string>> fates;
  // Paths join group and layer names with "/". Layers absent from kExpected, such as the hidden
  // *半目 and the hidden mouths, are not checked.
  for (const LayerFate& fate : plan.fates) fates[fate.path] = {fate.kind, fate.part};
  using F = LayerFate::Kind;
  const std::pair<const char*, std::pair<LayerFate::Kind, std::string>> kExpected[] = {
      {"肌", {F::kBase, ""}},
      {"影", {F::kBase, ""}},
      {"!目/*開き", {F::kPart, "目_開目"}},
      {"!目/*閉じ", {F::kPart, "目_閉目"}},
      {"まつげ", {F::kBase, ""}},
      {"!口/*ん", {F::kPart, "口_ん"}},
      {"眉/*怒り", {F::kPart, "眉_怒り"}},
      {"髪", {F::kFore, ""}},
      {"メモ", {F::kHidden, ""}},
  };
  for (const auto& [path, fate] : kExpected) EXPECT_EQ(fates[path], fate) << path;
  ASSERT_EQ(plan.warnings.size(), 1U);
  EXPECT_EQ(plan.warnings[0].kind, ImportWarning::Kind::kMovedChangesPicture);
  EXPECT_EQ(plan.warnings[0].layer, "まつげ");
  EXPECT_EQ(plan.warnings[0].other, "base");
  // The shown choice is compared with the default once the plan is made.
  const std::vector<ShownChoiceDifference> shown = CompareShownChoices(file, plan);
  ASSERT_EQ(shown.size(), 1U);
  EXPECT_EQ(shown[0].shown, "眉/*怒り");
  EXPECT_EQ(shown[0].by_default, "眉/*通常");
  EXPECT_GT(shown[0].pixels, 0);
}

}  // namespace

namespace {

TEST(ImportPlanTest, FileNamesHoldNoCharacterAFileSystemRefuses) {
  TestPainting painting;
  painting.width = painting.height = 256;
  painting.layers.push_back(TestPictureLayer("base", SamplePicture("base")));
  // Choice names containing "/", ":" and "?" come out with the full-width forms "／", "：" and "？",
  // and the rest of the name is kept. Each choice still gets its "_p" preview, and the base layer
  // gives "base".
  AppendTestGroup(painting.layers, "表情",
                  {TestPictureLayer("*a/b", SamplePicture("brow_angry")),
                   TestPictureLayer("*c:d?", SamplePicture("brow_normal"), true)});
  TempFolder work("work");
  WriteFileBytes(work.File("chara.psd"), WritePainting(painting));
  const LayeredFile file = ReadLayeredFile(work.File("chara.psd"));
  const ImportPlan plan = PlanImport(file);
  std::set<std::string> names;
  for (const PlannedPart& part : plan.parts) names.insert(part.file_name);
  const std::set<std::string> expected{"base", "表情_a／b", "表情_c：d？", "表情_a／b_p",
                                       "表情_c：d？_p"};
  EXPECT_EQ(names, expected);
}

}  // namespace

namespace {

TEST(ImportPlanTest, AShadeClippedToOneFrameGoesWithThatFrameOnly) {
  TestPainting painting = PainterPainting();
  // A multiply shade clipped to *開き, and later a shade clipped to a loose top layer named
  // cheek_blush, must each go only into the part of the layer it is clipped to.
  TestLayer shade = TestPictureLayer("目影", Tinted("eye_open", 60, 60, 90, 100));
  shade.clipping = true;
  shade.blend_key = "mul ";
  painting.layers.insert(painting.layers.begin() + 6, shade);  // right above "*開き"
  painting.layers.push_back(TestPictureLayer("cheek_blush", SamplePicture("cheek_blush")));
  TestLayer cheek_shade = TestPictureLayer("頬影", Tinted("cheek_blush", 60, 60, 90, 100));
  cheek_shade.clipping = true;
  painting.layers.push_back(cheek_shade);
  TempFolder work("work");
  WriteFileBytes(work.File("chara.psd"), WritePainting(painting));
  const LayeredFile file = ReadLayeredFile(work.File("chara.psd"));
  const ImportPlan plan = PlanImport(file);
  int found = 0;
  // Exactly one fate may name the eye shade, and it must place the shade inside 目_開目 rather than
  // in the other eye frames.
  for (const LayerFate& fate : plan.fates) {
    if (fate.path == "!目/目影") {
      ++found;
      EXPECT_EQ(fate.kind, LayerFate::Kind::kInPart);
      EXPECT_EQ(fate.part, "目_開目");
    }
  }
  EXPECT_EQ(found, 1);
  for (const PlannedPart& part : plan.parts) {
    const auto has = [&part](const char* name) {
      return std::any_of(part.layers.begin(), part.layers.end(),
                         [name](const Layer* layer) { return layer->name == name; });
    };
    // Each part holds a shade exactly when it is that shade's part: 目影 appears only in 目_開目, and
    // 頬影 only in cheek_blush.
    EXPECT_EQ(has("目影"), part.file_name == "目_開目") << part.file_name;
    EXPECT_EQ(has("頬影"), part.file_name == "cheek_blush") << part.file_name;
  }
}

}  // namespace

namespace {

// A layer whose name is longer than the 255 bytes the legacy name holds: only the Unicode name
// block carries it, as painting programs write it.
TestLayer LongNamedLayer(const std::string& name, const TestPicture& picture, bool hidden = false) {
  TestLayer layer = TestPictureLayer(name, picture, hidden);
  layer.name = "layer";
  return layer;
}

// Names the folder would skip or misread: a hidden group, "_" inside a choice, a choice that
// becomes another one's file once renamed, names too long for a file in two alphabets (two of them
// alike for their first 300 bytes), and a named part with a trailing dot.
TestPainting OddlyNamedPainting() {
  TestPainting painting;
  painting.width = painting.height = 256;
  auto& layers = painting.layers;
  layers.push_back(TestPictureLayer("base", SamplePicture("base")));
  AppendTestGroup(layers, ".hair",
                  {TestPictureLayer("*short", SamplePicture("brow_normal"), true),
                   TestPictureLayer("*long", SamplePicture("brow_angry"))});
  AppendTestGroup(layers, "hat",
                  {TestPictureLayer("*long-wavy", SamplePicture("cheek_blush"), true),
                   TestPictureLayer("*long", SamplePicture("brow_normal"), true),
                   TestPictureLayer("*long_wavy", SamplePicture("brow_angry"))});
  std::string ribbon = "*";
  for (int i = 0; i < 60; ++i) ribbon += "長いリボン";  // 900 bytes
  AppendTestGroup(layers, "リボン",
                  {LongNamedLayer(ribbon, SamplePicture("cheek_blush")),
                   TestPictureLayer("*赤", SamplePicture("brow_normal"), true)});
  // The two tags share their first 301 bytes and differ only in the last one, so the names
  // shortened for length must still stay distinct.
  const std::string tag = "*" + std::string(300, 't');
  AppendTestGroup(layers, "tag",
                  {LongNamedLayer(tag + "1", SamplePicture("brow_normal")),
                   LongNamedLayer(tag + "2", SamplePicture("brow_angry"), true)});
  // "cap_" plus 256 letters is 260 bytes, more than the 255 bytes a shortened name is held to
  // below.
  layers.push_back(LongNamedLayer("cap_" + std::string(256, 'c'), SamplePicture("cheek_blush")));
  // The trailing dot is dropped, so this layer is expected as "cap_red".
  layers.push_back(TestPictureLayer("cap_red.", SamplePicture("brow_normal"), true));
  return painting;
}

TEST(ImportTest, PartsTheFolderWouldMisreadAreRenamedAndCataloguedAsMeant) {
  TempFolder work("work");
  const Imported imported = ImportInto(OddlyNamedPainting(), work.File("chara.psd"));
  const ImportPlan& plan = imported.plan;

  // One warning for each renamed part; the layer that gives a renamed part again is refused.
  using C = PartNameChange;
  std::map<std::string, std::pair<std::string, PartNameChange>> renamed;
  std::vector<std::string> refused;
  for (const ImportWarning& warning : plan.warnings) {
    if (warning.kind == ImportWarning::Kind::kRenamed) {
      // emplace must succeed, so each renamed layer gets exactly one kRenamed warning. Every other
      // warning must be kSamePart.
      EXPECT_TRUE(
          renamed.emplace(warning.layer, std::pair{warning.other, warning.renamed_for}).second)
          << warning.layer;
    } else {
      EXPECT_EQ(warning.kind, ImportWarning::Kind::kSamePart) << warning.layer;
      refused.push_back(warning.layer + " -> " + warning.other);
    }
  }
  for (const auto& [layer, file] : std::map<std::string, std::pair<std::string, PartNameChange>>{
           {".hair/*long", {"hair_long", C::kLeadingDot}},
           {".hair/*short", {"hair_short", C::kLeadingDot}},
           {"hat/*long_wavy", {"hat_long-wavy", C::kUnderscoreInChoice}},
           {"cap_red.", {"cap_red", C::kTrailingDotOrSpace}}}) {
    EXPECT_EQ(renamed[layer], file) << layer;
  }
  // *long_wavy becomes hat_long-wavy, which is the file *long-wavy would give, so *long-wavy is
  // the layer refused.
  EXPECT_EQ(refused, std::vector<std::string>{"hat/*long-wavy -> hat_long-wavy"});
  std::set<std::string> long_names;
  for (const auto& [layer, file] : renamed) {
    if (file.second != C::kTooLong) continue;
    long_names.insert(file.first);
    // Each shortened name leaves room for its "_p.png" preview, so it holds at most 249 bytes
    // before the suffix's six.
    EXPECT_LE(file.first.size() + std::string_view("_p.png").size(), 255U) << layer;
  }
  EXPECT_EQ(long_names.size(), 4U);  // the ribbon, two tags and the cap

  // Every part is written, and the folder's scan lists each and reads it as the part it is:
  // a state of its group, with the drawn previews, made from the written names, the only
  // previews.
  const std::string folder = work.File("chara");
  std::set<std::string> expected_files;
  std::set<std::string> groups;
  std::set<std::string> previews;
  for (const PlannedPart& part : plan.parts) {
    expected_files.insert(part.file_name + ".png");
    if (part.kind == PlannedPart::Kind::kDrawnPreview) {
      previews.insert("chara/" + part.file_name + ".png");
    } else if (part.kind != PlannedPart::Kind::kBase) {
      groups.insert(part.group);
      EXPECT_EQ(RoleOfPartName(part.file_name + ".png").kind, PartRoleKind::kOtherState)
          << part.file_name;
      EXPECT_TRUE(std::any_of(plan.parts.begin(), plan.parts.end(), [&](const PlannedPart& p) {
        return p.file_name == part.file_name + "_p";
      })) << part.file_name;
    }
  }
  EXPECT_EQ(groups.size(), 5U);  // hair, hat, the ribbon's, tag and cap
  EXPECT_EQ(ListFolder(folder), expected_files);
  DiskFolderAccess disk;
  const ScannedFolder scanned = ScanPartFolder(folder, disk);
  ASSERT_FALSE(scanned.failure);
  // The scan must find every written file. Its trigger images must be exactly the drawn previews,
  // with paths starting at the folder's name.
  EXPECT_EQ(scanned.names.size(), expected_files.size());
  const std::set<std::string> triggers(scanned.catalog.TriggerImages.begin(),
                                       scanned.catalog.TriggerImages.end());
  EXPECT_EQ(triggers, previews);
  const std::set<std::string> scanned_groups(scanned.catalog.Groups.begin(),
                                             scanned.catalog.Groups.end());
  for (const std::string& group : groups) EXPECT_EQ(scanned_groups.count(group), 1U) << group;

  const GenerateResult result =
      GenerateDocument(folder, {}, [](const std::string&) { return false; });
  EXPECT_EQ(result.outcome, GenerateOutcome::kFinished);

  // The import and lqxgen --check print the same sentence.
  const std::vector<std::string> texts =
      ImportWarningTexts(imported.file, plan, Language::kEnglish);
  // The exact English sentence for the underscore rename must be among the texts.
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "hat/*long_wavy is written as hat_long-wavy.png: the folder would read "
                      "\"_\" inside a choice's name as a preview"),
            texts.end());
}

}  // namespace

namespace {

// An opaque picture of a few colours, as a painting's composite shows it.
TestPicture OpaquePicture(int32_t width, int32_t height) {
  TestPicture picture{width, height, std::vector<uint8_t>(size_t(width) * height * 4, 255)};
  // Red is p·7 and green p/3, both cut to a byte, with blue and alpha at 255; for example, pixel
  // 40 is (24, 13, 255, 255).
  for (size_t p = 0; p < picture.rgba.size() / 4; ++p) {
    picture.rgba[p * 4] = static_cast<uint8_t>(p * 7);
    picture.rgba[p * 4 + 1] = static_cast<uint8_t>(p / 3);
  }
  return picture;
}

TEST(ImportTest, APaintingWithoutPixelLayersGivesItsCompositeAsTheBase) {
  using W = ImportWarning::Kind;
  std::vector<TestLayer> empty_group;
  // A group whose only layer has an empty picture, so it gives records without any pixels.
  AppendTestGroup(empty_group, "空のグループ", {TestPictureLayer("下書き", {})});
  TestPicture skin = OpaquePicture(6, 4);
  // Every byte is 200, alpha included, which gives a grey, partly transparent skin that differs
  // from the composite.
  std::fill(skin.rgba.begin(), skin.rgba.end(), 200);
  const struct {
    const char* what;
    std::vector<TestLayer> layers;
    bool real_composite;
    bool base_is_composite;  // otherwise no base, or one drawn from the layers
    std::vector<ImportWarning::Kind> warnings;
  } kCases[] = {
      {"no layer records", {}, true, true, {W::kWholePictureIsBase}},
      {"an empty group and an empty layer", empty_group, true, true, {W::kWholePictureIsBase}},
      {"no composite either: nothing, as before", {}, false, false, {}},
      {"pixels but no part: the layers are the base",
       {TestPictureLayer("肌", skin)},
       true,
       false,
       {W::kNoParts}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TestPainting painting;
    painting.width = 6;
    painting.height = 4;
    painting.layers = c.layers;
    // Every case gets the same few-colour composite. Whether the written painting keeps it depends
    // on real_composite, which is false only in the case without one.
    const TestPicture composite = OpaquePicture(6, 4);
    painting.composite = TestComposite(composite);
    painting.real_composite = c.real_composite;
    TempFolder work("work");
    const std::string psd = work.File("chara.psd");
    WriteFileBytes(psd, WritePainting(painting));

    const LayeredFile file = ReadPaintingToImport(psd);
    const ImportPlan plan = PlanImport(file);
    std::vector<ImportWarning::Kind> warnings;
    for (const ImportWarning& warning : plan.warnings) warnings.push_back(warning.kind);
    EXPECT_EQ(warnings, c.warnings);
    DrawPartsInto(file, plan, work.File("chara"));
    std::set<std::string> files = ListFolder(work.File("chara"));
    // With no layers and no real composite, nothing is written at all. Every other case must give
    // base.png alone.
    if (c.layers.empty() && !c.real_composite) {
      EXPECT_TRUE(files.empty());
      continue;
    }

    // The base is the picture the painting shows, and the folder gives a document.
    EXPECT_EQ(files, std::set<std::string>{"base.png"});
    const TestPicture base = DecodeTestPng(ReadFileBytes(work.File("chara") + "/base.png"));
    // The base must equal the composite when no layer has pixels, and must equal the skin layer
    // itself when one does.
    EXPECT_EQ(MaxPixelDifference(base.rgba, c.base_is_composite ? composite.rgba : skin.rgba), 0);
    const GenerateResult result =
        GenerateDocument(work.File("chara"), {}, [](const std::string&) { return false; });
    EXPECT_EQ(result.outcome, GenerateOutcome::kFinished);
  }
}

}  // namespace
