// Paintings layered as painters usually layer a character: the parts they give, the previews of
// the blinks, and what the import and the written folder say of an incomplete set.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "generate/generate_document.h"
#include "import/import_plan.h"
#include "import/import_warning_texts.h"
#include "import/parts_folder_writer.h"
#include "import/test_painting.h"
#include "layered/psd_reader.h"
#include "test_support/test_folder.h"

namespace {

constexpr int32_t kSide = 8;

// A picture of the canvas with one opaque pixel, a different one for each n.
TestPicture Dot(int n) {
  TestPicture picture{kSide, kSide, std::vector<uint8_t>(size_t{kSide} * kSide * 4, 0)};
  const size_t at = static_cast<size_t>(n % (kSide * kSide)) * 4;
  picture.rgba[at] = static_cast<uint8_t>(40 * n);
  picture.rgba[at + 3] = 255;
  return picture;
}

// Layers named as a painter names them: in a group, or at the top when group is empty.
struct LayerGroup {
  std::string group;
  std::vector<std::string> layers;
};

const LayerGroup kEnglishMouths = {"mouth", {"a", "i", "u", "e", "o", "n"}};
const std::vector<std::string> kEnglishMouthFiles = {"mouth_a", "mouth_i", "mouth_u",
                                                     "mouth_e", "mouth_o", "mouth_n"};

struct Imported {
  LayeredFile file;
  ImportPlan plan;
  std::set<std::string> planned;  // every part's file name but the base's
  GenerateResult document;        // of the written folder
};

// The painting over a skin layer, imported into a folder and that folder's document generated.
Imported Import(const std::vector<LayerGroup>& groups) {
  TestPainting painting;
  painting.width = painting.height = kSide;
  const TestPicture skin{kSide, kSide, std::vector<uint8_t>(size_t{kSide} * kSide * 4, 200)};
  painting.layers.push_back(TestPictureLayer("肌", skin));
  int n = 0;
  for (const LayerGroup& group : groups) {
    std::vector<TestLayer> layers;
    for (const std::string& name : group.layers) layers.push_back(TestPictureLayer(name, Dot(++n)));
    if (group.group.empty()) {
      painting.layers.insert(painting.layers.end(), layers.begin(), layers.end());
    } else {
      AppendTestGroup(painting.layers, group.group, layers);
    }
  }
  const TempFolder work("work");
  WriteFileBytes(work.File("chara.psd"), WritePainting(painting));
  Imported imported;
  imported.file = ReadLayeredFile(work.File("chara.psd"));
  imported.plan = PlanImport(imported.file);
  for (const PlannedPart& part : imported.plan.parts) {
    if (part.kind != PlannedPart::Kind::kBase) imported.planned.insert(part.file_name);
  }
  std::filesystem::create_directory(work.File("chara"));
  WritePartPictures(imported.file, imported.plan, work.File("chara"));
  imported.document =
      GenerateDocument(work.File("chara"), {}, [](const std::string&) { return false; });
  return imported;
}

std::set<std::string> Plus(std::vector<std::string> names, const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
  return {names.begin(), names.end()};
}

// A group named in Japanese, or holding Japanese frames or shapes, gets the folder's Japanese
// words; an English one the English words. Every complete blink gets its preview, whatever its
// layers are named, and the written folder gives no warning.
TEST(PainterHabitsTest, PartsAreNamedAsPaintedAndEveryCompleteBlinkGetsItsPreview) {
  const std::vector<std::string> eyes = {"目_開目", "目_薄目", "目_閉目", "目_開目_p"};
  const std::vector<std::string> kana_mouths = {"口_あ", "口_い", "口_う",
                                                "口_え", "口_お", "口_ん"};
  const struct {
    const char* what;
    std::vector<LayerGroup> painting;
    std::set<std::string> parts;
  } kCases[] = {
      {"katakana mouths", {{"口", {"ア", "イ", "ウ", "エ", "オ", "ン"}}}, Plus(kana_mouths, {})},
      {"half-width katakana mouths in a group of a painter's word",
       {{"くち", {"ｱ", "ｲ", "ｳ", "ｴ", "ｵ", "ﾝ"}}},
       Plus(kana_mouths, {})},
      {"an English group of Japanese shapes",
       {{"mouth", {"あ", "い", "う", "え", "お", "口閉じ"}}},
       Plus(kana_mouths, {})},
      {"eyes named 目開け and 目閉じ with a half-closed frame",
       {{"!目", {"*目閉じ", "*半目", "*目開け"}}, kEnglishMouths},
       Plus(eyes, kEnglishMouthFiles)},
      {"layers named as the folder's files",
       {{"", {"目_閉目", "目_薄目", "目_開目"}}, kEnglishMouths},
       Plus(eyes, kEnglishMouthFiles)},
      {"layers named as the folder's files in an eye group",
       {{"目", {"目_閉目", "目_薄目", "目_開目"}}, kEnglishMouths},
       Plus(eyes, kEnglishMouthFiles)},
      {"a Japanese group of English frames",
       {{"目", {"close", "thin", "open"}}, kEnglishMouths},
       Plus(eyes, kEnglishMouthFiles)},
      {"both blinks in painters' words",
       {{"目", {"閉じ目", "半目ハイライトなし", "ﾊｲﾗｲﾄなし", "半目", "開き目"}}, kEnglishMouths},
       Plus(eyes, {"目_開目(暗)", "目_薄目(暗)", "目_開目(暗)_p", "mouth_a", "mouth_i", "mouth_u",
                   "mouth_e", "mouth_o", "mouth_n"})},
      {"a blink without highlight alone, which the closed eye completes",
       {{"目", {"閉じ", "半目ハイライトなし", "ハイライトなし"}}, kEnglishMouths},
       Plus(kEnglishMouthFiles, {"目_開目(暗)", "目_薄目(暗)", "目_閉目", "目_開目(暗)_p"})},
      {"an English eye group",
       {{"eyes", {"close", "thindark", "opendark", "thin", "open"}}, kEnglishMouths},
       Plus(kEnglishMouthFiles, {"eye_open", "eye_thin", "eye_close", "eye_opendark",
                                 "eye_thindark", "eye_open_p", "eye_opendark_p"})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Imported imported = Import(c.painting);
    EXPECT_EQ(imported.planned, c.parts);
    EXPECT_TRUE(imported.plan.warnings.empty());
    ASSERT_EQ(imported.document.outcome, GenerateOutcome::kFinished);
    EXPECT_EQ(imported.document.diagnosis.warnings, std::vector<std::string>{});
  }
}

// An incomplete blink or mouth group: one import warning naming the painter's layer and what is
// missing in the painter's words, no preview for the blink, and from the folder only its own
// diagnosis of the set, about no file the import made up.
TEST(PainterHabitsTest, IncompleteSetsAreNamedInThePaintersWords) {
  const struct {
    const char* what;
    std::vector<LayerGroup> painting;
    const char* english;
    const char* japanese;
    std::vector<std::string> folder;  // the folder's own warnings of the written parts
    std::set<std::string> previews;   // of the complete blink only
  } kCases[] = {
      {"a no-highlight blink without its half-closed frame",
       {{"目", {"閉じ", "半目", "ﾉｰﾊｲﾗｲﾄ", "開き"}}, kEnglishMouths},
       "目/ﾉｰﾊｲﾗｲﾄ has no half-closed frame without highlight (a layer named 薄目(暗)), so its "
       "blink gets no preview",
       "目/ﾉｰﾊｲﾗｲﾄ にはハイライトなしの半目のコマ (名前が 薄目(暗) のレイヤー) がないので、その"
       "まばたきにはプレビューを描きません",
       {"the dark blink set is incomplete, so there is no dark blink: the dark thin frame is "
        "missing (found: 目_開目(暗).png, 目_閉目.png)"},
       {"目_開目_p"}},
      {"an English eye group of one open eye",
       {{"eyes", {"open"}}, kEnglishMouths},
       "eyes/open has no half-closed frame and closed frame (layers named thin, close), so its "
       "blink gets no preview",
       "eyes/open には半目のコマと閉じた目のコマ (名前が thin、close のレイヤー) がないので、"
       "そのまばたきにはプレビューを描きません",
       {"the blink set is incomplete, so there is no blink: the thin and close frames are missing "
        "(found: eye_open.png)"},
       {}},
      {"layers named as the folder's files without the half-closed one",
       {{"", {"目_閉目", "目_開目"}}, kEnglishMouths},
       "目_開目 has no half-closed frame (a layer named 目_薄目), so its blink gets no preview",
       "目_開目 には半目のコマ (名前が 目_薄目 のレイヤー) がないので、そのまばたきには"
       "プレビューを描きません",
       {"the blink set is incomplete, so there is no blink: the thin frame is missing (found: "
        "目_開目.png, 目_閉目.png)"},
       {}},
      {"both blinks without the closed eye they share: it is named once",
       {{"目", {"半目ハイライトなし", "ハイライトなし", "半目", "開き"}}, kEnglishMouths},
       "目/開き has no closed frame (a layer named 閉目), so its blink gets no preview",
       "目/開き には閉じた目のコマ (名前が 閉目 のレイヤー) がないので、そのまばたきには"
       "プレビューを描きません",
       {"the blink set is incomplete, so there is no blink: the close frame is missing (found: "
        "目_開目.png, 目_薄目.png)",
        "the dark blink set is incomplete, so there is no dark blink: the close frame is missing "
        "(found: 目_開目(暗).png, 目_薄目(暗).png)"},
       {}},
      {"katakana mouths without エ",
       {{"口", {"ア", "イ", "ウ", "オ", "ン"}}},
       "口 has no layer for the mouth shape エ",
       "口 には口の形 エ のレイヤーがありません",
       {"missing mouth shapes: e"},
       {}},
      {"hiragana mouths without え and お",
       {{"!口", {"あ", "い", "う", "閉"}}},
       "!口 has no layers for the mouth shapes え, お",
       "!口 には口の形 え、お のレイヤーがありません",
       {"missing mouth shapes: e, o, xo"},
       {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Imported imported = Import(c.painting);
    std::set<std::string> previews;
    for (const std::string& part : imported.planned) {
      if (part.ends_with("_p")) previews.insert(part);
    }
    EXPECT_EQ(previews, c.previews);
    EXPECT_EQ(ImportWarningTexts(imported.file, imported.plan, Language::kEnglish),
              std::vector<std::string>{c.english});
    EXPECT_EQ(ImportWarningTexts(imported.file, imported.plan, Language::kJapanese),
              std::vector<std::string>{c.japanese});
    ASSERT_EQ(imported.document.outcome, GenerateOutcome::kFinished);
    EXPECT_EQ(imported.document.diagnosis.warnings, c.folder);
  }
}

}  // namespace

namespace {

// The lookalike warnings of a painting: a group of layers, each hidden when its name is in hidden.
std::vector<std::string> LookalikeWarnings(const std::string& group,
                                           const std::vector<std::string>& layers,
                                           const std::set<std::string>& hidden,
                                           Language language) {
  TestPainting painting;
  painting.width = painting.height = kSide;
  std::vector<TestLayer> children;
  children.reserve(layers.size());
  int n = 0;
  for (const std::string& name : layers) {
    children.push_back(TestPictureLayer(name, Dot(++n), hidden.contains(name)));
  }
  AppendTestGroup(painting.layers, group, children);
  const std::string bytes = WritePainting(painting);
  const LayeredFile file = ParseLayeredFile(bytes, "chara.psd");
  const std::vector<std::string> all = ImportWarningTexts(file, PlanImport(file), language);
  std::vector<std::string> said;
  for (const std::string& text : all) {
    if (text.find("looks like") != std::string::npos || text.find("のようですが") != text.npos) {
      said.push_back(text);
    }
  }
  return said;
}

// A shown layer of an eye or mouth group named almost as a frame or shape (it holds 開, 閉 or 半,
// or a mouth's kana) is drawn with every picture of the group: it is named, with the words that
// would make it a frame or a shape. Hidden ones and shared layers named otherwise are not.
TEST(PainterHabitsTest, ALayerNamedAlmostAsAFrameOrShapeIsNamed) {
  const std::string eye_words = "開目, 薄目, 閉目, 開目(暗), 薄目(暗)";
  const std::string mouth_words = "あ, い, う, え, お, ん";
  const struct {
    const char* what;
    std::string group;
    std::vector<std::string> layers;
    std::set<std::string> hidden;
    std::vector<std::string> english;
  } kCases[] = {
      {"an open eye numbered",
       "目",
       {"白目", "閉じ", "半目", "開き", "開き2"},
       {},
       {"目/開き2 looks like a frame of 目 but is named by none of its words (" + eye_words +
        "), so it is drawn with every frame"}},
      {"a half-closed eye with a typo, hidden", "目", {"閉じ", "半め", "開き"}, {"半め"}, {}},
      {"a shape drawn out and a closed mouth misspelt",
       "口",
       {"あー", "い", "う", "え", "お", "閉口x"},
       {},
       {"口/閉口x looks like a mouth shape of 口 but is named by none of its words (" +
            mouth_words + "), so it is drawn with every shape",
        "口/あー looks like a mouth shape of 口 but is named by none of its words (" +
            mouth_words + "), so it is drawn with every shape"}},
      {"shared layers named otherwise", "目", {"白目", "閉じ", "半目", "開き", "まつ毛"}, {}, {}},
      {"a kana in an eye group is no frame", "目", {"閉じ", "半目", "開き", "アイライン"}, {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LookalikeWarnings(c.group, c.layers, c.hidden, Language::kEnglish), c.english);
  }
  EXPECT_EQ(LookalikeWarnings("目", {"閉じ", "半目", "開き", "開き2"}, {}, Language::kJapanese),
            std::vector<std::string>{"目/開き2 は 目 のコマのようですが、コマの名前 (" +
                                     std::string("開目、薄目、閉目、開目(暗)、薄目(暗)") +
                                     ") のどれでもないので、すべてのコマと一緒に描かれます"});
}

}  // namespace
