/*
 * Tests the folder check's warnings and CheckReportText's listing on in-memory folders.
 * CharacterFolder makes a FakeFolder in which every name is a 64x64 PNG; ScanPartFolder returns
 * the names in scan order, and DiagnoseFolder gives each name's roles and the warnings that the
 * report prints. Most cases add one name to the six mouth shapes and a base, so that any warning
 * left is about that name. The tests cover roles and alignment, the reason for each unused name,
 * empty pieces, blink sets, conflicts, pictures of other sizes, unreadable or unnamable files,
 * escaped control characters and the Japanese report.
 */
#include "cli/check_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/file_error.h"
#include "base/platform_path.h"
#include "catalog/catalog_slots.h"
#include "diagnosis/folder_diagnosis.h"
#include "messages/message_catalog.h"
#include "test_support/fake_folder.h"

namespace {

// A folder given as a list of names. Every file is a 64x64 PNG unless listed otherwise.
FakeFolder CharacterFolder(std::vector<std::string> names) {
  // Tests change single pictures afterwards through folder.sizes and folder.broken.
  return FakeFolder(std::move(names), PngSize{64, 64});
}

// Together with a base picture, these six mouth shapes make a folder that gives no warning by
// itself.
const std::vector<std::string> kMouths = {"mouth_a.png", "mouth_e.png", "mouth_i.png",
                                          "mouth_n.png", "mouth_o.png", "mouth_u.png"};

// names is taken by value, so the caller's list stays as it is and the appended copy is returned.
std::vector<std::string> With(std::vector<std::string> names,
                              const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
  return names;
}

// Diagnoses in English, with /work/chara as the folder path.
std::vector<std::string> Warnings(FakeFolder& folder) {
  return DiagnoseFolder(ScanPartFolder("/work/chara", folder), folder, Language::kEnglish).warnings;
}

std::vector<std::string> Warnings(const std::vector<std::string>& names) {
  FakeFolder folder = CharacterFolder(names);
  return Warnings(folder);
}

// The check report of a folder of those names.
std::string ReportOf(std::vector<std::string> names, Language language) {
  FakeFolder folder = CharacterFolder(std::move(names));
  const ScannedFolder scanned = ScanPartFolder("/work/chara", folder);
  return CheckReportText(scanned, DiagnoseFolder(scanned, folder, language), language);
}

// The name column is as wide as the widest shown name plus two spaces. brow_angry_p.png is 16
// wide, so roles start at column 20. 目_開目(暗).png shows 15 columns, because each CJK character
// takes two, so it gets three spaces. The expected lines follow scan order, not the order in which
// the names were given.
TEST(CheckReportTest, CleanFolderListsEveryRoleAligned) {
  EXPECT_EQ(ReportOf({"back.png", "fore.png", "目_開目.png", "目_薄目.png", "目_閉目.png",
                      "目_開目(暗).png", "目_薄目(暗).png", "目_開目_p.png", "口_あ.png",
                      "口_い.png", "口_う.png", "口_え.png", "口_お.png", "口_ん.png",
                      "口_通常_p.png", "口_通常.png", "brow_angry.png", "brow_angry_p.png"},
                     Language::kEnglish),
            "/work/chara (18 PNG images, in scan order)\n"
            "  back.png          base\n"
            "  brow_angry.png    variation layer brow/angry\n"
            "  brow_angry_p.png  variation preview brow/angry\n"
            "  fore.png          fore\n"
            "  口_あ.png         mouth shape a, mouth shape aa\n"
            "  口_い.png         mouth shape i\n"
            "  口_う.png         mouth shape u\n"
            "  口_え.png         mouth shape e\n"
            "  口_お.png         mouth shape o, mouth shape xo\n"
            "  口_ん.png         mouth shape nn\n"
            "  口_通常.png       variation layer 口/通常\n"
            "  口_通常_p.png     preview of the lip flap, variation preview 口/通常\n"
            "  目_薄目(暗).png   dark eye frame thin\n"
            "  目_薄目.png       eye frame thin\n"
            "  目_閉目.png       eye frame close, dark eye frame close\n"
            "  目_開目(暗).png   dark eye frame open\n"
            "  目_開目.png       eye frame open, variation layer 目/開目\n"
            "  目_開目_p.png     preview of the blink, variation preview 目/開目\n"
            "no warnings\n");
}

// The words of each place as the reasons list them.
const std::string kLayerWords = "(base, back, ベース, body, 後, 体; fore, front, 前)";
const std::string kGroupWords = "(eye, 目; mouth, 口)";
// Words of one place are joined by commas, and the places by semicolons.
const std::string kEyeStateWords =
    "(open, normal, 開目, 通常; thin, 薄目; close, 閉目; opendark, dark, 開目(暗), ノーハイライト; "
    "thindark, 薄目(暗))";
const std::string kMouthShapeWords =
    "(a, あ; aa, ああ, あぁ; i, い; u, う; e, え; o, お; xo, ぉ; n, nn, ん)";

TEST(CheckReportTest, UnusedFileGetsTheClosestReason) {
  const struct {
    std::string name;
    std::string warning;
  } cases[] = {
      {"hair_long.png", "hair_long.png is not used: \"hair\" is not an eye or mouth word " +
                            kGroupWords +
                            ", and no preview picture hair_long_*.png makes it a variation layer"},
      {"EYE_open.png",
       "EYE_open.png is not used: \"EYE\" differs only in letter case from the eye word \"eye\""},
      {"Mouth_a.png",
       "Mouth_a.png is not used: \"Mouth\" differs only in letter case from the mouth word "
       "\"mouth\""},
      {"eye_Open.png",
       "eye_Open.png is not used: \"Open\" differs only in letter case from the eye state word "
       "\"open\""},
      {"eye_wink.png",
       "eye_wink.png is not used: \"wink\" is not an eye state word " + kEyeStateWords},
      {"mouth_smile.png",
       "mouth_smile.png is not used: \"smile\" is not a mouth shape word " + kMouthShapeWords},
      {"mouth_NN.png",
       "mouth_NN.png is not used: \"NN\" differs only in letter case from the mouth shape word "
       "\"nn\""},
      {"Fore.png",
       "Fore.png is not used: \"Fore\" differs only in letter case from the fore "
       "word \"fore\""},
      {"shadow.png",
       "shadow.png is not used: \"shadow\" is not a base or fore word " + kLayerWords},
      // Full-width characters where a keyword has ASCII ones.
      {"目_開目（暗）.png",
       "目_開目（暗）.png is not used: \"開目（暗）\" has full-width characters where the eye "
       "state word \"開目(暗)\" has ASCII ones"},
      {"ｆｏｒｅ.png",
       "ｆｏｒｅ.png is not used: \"ｆｏｒｅ\" has full-width characters where the fore word "
       "\"fore\" has ASCII ones"},
      // A hyphen or a space where "_" would make an eye frame or a mouth shape of the name; a
      // hyphen inside a word of one's own, or one that would make a preview, is no slip.
      {"mouth-e.png",
       "mouth-e.png is not used: pieces are joined with \"_\", not \"-\": name it "
       "mouth_e.png"},
      {"eye open.png",
       "eye open.png is not used: pieces are joined with \"_\", not \" \": name it eye_open.png"},
      {"目＿閉目.png",
       "目＿閉目.png is not used: pieces are joined with \"_\", not \"＿\": name it 目_閉目.png"},
      {"long-hair.png",
       "long-hair.png is not used: \"long-hair\" is not a base or fore word " + kLayerWords},
      {"eye_close-up.png",
       "eye_close-up.png is not used: \"close-up\" is not an eye state word " + kEyeStateWords},
      // An empty piece: nothing is recognised in it.
      {"mouth_.png", "mouth_.png is not used: it has an empty piece after the last \"_\""},
      {"_base.png", "_base.png is not used: it has an empty piece before the first \"_\""},
  };
  // Each name joins the mouths and base.png, so the single expected warning is the only line the
  // folder gives.
  for (const auto& c : cases) {
    EXPECT_EQ(Warnings(With(kMouths, {"base.png", c.name})), std::vector<std::string>{c.warning});
  }
}

// A picture the document takes although a piece of its name is empty: the document stays as it
// is, the line says what the document made of it.
TEST(CheckReportTest, EmptyPieceIsNamedWithWhatTheDocumentMakesOfIt) {
  // In mouth__e.png the piece between the two underscores is empty: the document takes mouth/ as
  // the variation and looks for mouth_.png as its layer. brow_angry_p.png has no empty piece and
  // gives only the missing-layer line.
  const struct {
    std::string name;
    std::vector<std::string> warnings;
  } cases[] = {
      {"mouth__e.png",
       {"mouth__e.png has an empty piece between two \"_\", so the document takes it as "
        "variation preview mouth/",
        "the variation mouth/ (mouth__e.png) has no layer file mouth_.png"}},
      {"_mouth_e.png",
       {"_mouth_e.png has an empty piece before the first \"_\", so the document takes it as "
        "variation preview /mouth",
        "the variation /mouth (_mouth_e.png) has no layer file _mouth.png"}},
      {"mouth_e_.png",
       {"mouth_e_.png has an empty piece after the last \"_\", so the document takes it as "
        "variation preview mouth/e"}},
      {"brow_angry_p.png",
       {"the variation brow/angry (brow_angry_p.png) has no layer file brow_angry.png"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Warnings(With(kMouths, {"base.png", c.name})), c.warnings) << c.name;
  }
}

// Every picture the report lists as "not used" is named in a line that says why: its own line,
// or the line of the blink set or of the slot that explains it.
TEST(CheckReportTest, EveryUnusedFileIsNamedInAWarning) {
  // Each folder holds names that something else leaves unused: blink sets lacking frames, words
  // for the same slot, letter-case slips, empty pieces, a hyphen, and names with no role at all.
  const std::vector<std::vector<std::string>> folders = {
      {"base.png", "eye_open.png", "eye_thin.png"},
      {"base.png", "eye_thin.png", "eye_thindark.png"},
      {"base.png", "eye_close.png", "eye_opendark.png"},
      {"base.png", "eye_close.png", "eye_thin.png", "eye_opendark.png", "eye_thindark.png"},
      {"base.png", "eye_open.png", "目_開目.png", "eye_thin.png", "eye_open_p.png"},
      {"back.png", "base.png", "fore.png", "前.png", "mouth_a.png", "口_あ.png", "mouth_aa.png"},
      {"EYE_close.png", "eye_close.png", "mouth_.png", "mouth-e.png", "x.png", "x_y.png"},
  };
  for (const std::vector<std::string>& names : folders) {
    FakeFolder folder = CharacterFolder(names);
    const ScannedFolder scanned = ScanPartFolder("/work/chara", folder);
    const FolderDiagnosis diagnosis = DiagnoseFolder(scanned, folder, Language::kEnglish);
    for (size_t i = 0; i < scanned.names.size(); ++i) {
      // uses[i] holds the roles of scanned.names[i]; a name with none must appear verbatim in at
      // least one warning.
      if (diagnosis.uses[i].any()) continue;
      const std::string name(scanned.names[i]);
      EXPECT_TRUE(std::any_of(diagnosis.warnings.begin(), diagnosis.warnings.end(),
                              [&](const std::string& w) { return w.find(name) != w.npos; }))
          << name << " is not used, and no warning names it";
    }
  }
}

TEST(CheckReportTest, BlinkSetsWarnOnlyWhenAFrameOfTheirOwnIsThere) {
  // A dark-only character and an eye-less one are fine; the closed eye serves both sets.
  EXPECT_EQ(Warnings(With(kMouths,
                          {"base.png", "eye_opendark.png", "eye_thindark.png", "eye_close.png"})),
            std::vector<std::string>{});
  // A closed eye alone counts toward the ordinary blink set, which then lacks its open and thin
  // frames.
  EXPECT_EQ(Warnings(With(kMouths, {"base.png", "eye_close.png"})),
            std::vector<std::string>{"the blink set is incomplete, so there is no blink: the "
                                     "open and thin frames are missing (found: eye_close.png)"});
  // eye_dark.png and eye_close.png are taken as frames of the dark set, which lacks only its thin
  // frame; the dark preview then has nothing to trigger it.
  EXPECT_EQ(
      Warnings(With(kMouths, {"base.png", "eye_open.png", "eye_thin.png", "eye_close.png",
                              "eye_dark.png", "eye_dark_p.png"})),
      (std::vector<std::string>{
          "the dark blink set is incomplete, so there is no dark blink: the dark thin frame is "
          "missing (found: eye_dark.png, eye_close.png)",
          "eye_dark_p.png previews the dark blink, but the dark blink set is incomplete, so it "
          "has no trigger"}));
}

TEST(CheckReportTest, FallBacksAreNoConflictButTwoFilesForOneSlotAre) {
  // mouth_a.png and mouth_o.png fill the aa and xo slots only while no file of their own does, so
  // adding mouth_aa.png and mouth_xo.png gives no conflict.
  EXPECT_EQ(Warnings(With(kMouths, {"base.png", "mouth_aa.png", "mouth_xo.png"})),
            std::vector<std::string>{});
  // mouth_あ.png selects the same slot as mouth_a.png, and 口_お.png the same as mouth_o.png; each
  // line lists both names and says the later one in scan order won.
  EXPECT_EQ(Warnings(With(kMouths, {"base.png", "mouth_あ.png", "口_お.png"})),
            (std::vector<std::string>{
                "several files select the mouth shape a: mouth_a.png, mouth_あ.png; mouth_あ.png "
                "won (the last in scan order)",
                "several files select the mouth shape o: mouth_o.png, 口_お.png; 口_お.png won "
                "(the last in scan order)"}));
}

// A few pictures of another size get a line each; more are one slip and get one line that counts
// them by size, which the check report follows with their names. Preview pictures are thumbnails.
TEST(CheckReportTest, PicturesOfAnotherSizeAreCountedWhenMany) {
  FakeFolder folder =
      CharacterFolder(With(kMouths, {"base.png", "brow_angry.png", "brow_angry_p.png"}));
  // An 8x8 preview is a thumbnail and gives no size warning.
  folder.sizes["brow_angry_p.png"] = {8, 8};
  for (const char* name : {"mouth_a.png", "mouth_e.png", "mouth_i.png", "mouth_n.png"}) {
    folder.sizes[name] = {32, 32};
  }
  // Four pictures of another size still get a line each.
  EXPECT_EQ(Warnings(folder),
            (std::vector<std::string>{"mouth_a.png is 32x32, the base image base.png is 64x64",
                                      "mouth_e.png is 32x32, the base image base.png is 64x64",
                                      "mouth_i.png is 32x32, the base image base.png is 64x64",
                                      "mouth_n.png is 32x32, the base image base.png is 64x64"}));

  // Now five pictures are 32x32 and one is 16x16; six is enough for them to be counted in a single
  // line.
  folder.sizes["mouth_u.png"] = {32, 32};
  folder.sizes["brow_angry.png"] = {16, 16};
  const ScannedFolder scanned = ScanPartFolder("/work/chara", folder);
  const FolderDiagnosis diagnosis = DiagnoseFolder(scanned, folder, Language::kEnglish);
  EXPECT_EQ(diagnosis.warnings,
            std::vector<std::string>{
                "5 pictures are 32x32 and 1 is 16x16, the base image base.png is 64x64"});
  const std::string report = CheckReportText(scanned, diagnosis, Language::kEnglish);
  // The report follows the counted line with the names, grouped by size in the order of the
  // warning.
  EXPECT_EQ(report.substr(report.find("warning: ")),
            "warning: 5 pictures are 32x32 and 1 is 16x16, the base image base.png is 64x64 "
            "(32x32: mouth_a.png, mouth_e.png, mouth_i.png, mouth_n.png, mouth_u.png; 16x16: "
            "brow_angry.png)\n");
}

TEST(CheckReportTest, UnreadableAndUnwritableFiles) {
  // \xff cannot start a UTF-8 sequence, so that name gets its own line and is left out of the
  // document.
  FakeFolder folder = CharacterFolder(With(kMouths, {"base.png", "fore.png", "bad\xff.png"}));
  folder.broken["base.png"] = "not a PNG file";
  const FolderDiagnosis diagnosis =
      DiagnoseFolder(ScanPartFolder("/work/chara", folder), folder, Language::kEnglish);
  // Index 1 is base.png's place in this folder's scan order; an unreadable base still keeps its
  // role.
  EXPECT_EQ(FileUseWords("base.png", diagnosis.uses[1], Language::kEnglish),
            std::vector<std::string>{"base"});  // still the base, unreadable
  EXPECT_EQ(diagnosis.warnings,
            (std::vector<std::string>{
                "base.png cannot be read: not a PNG file",
                "bad\\xff.png is left out of the document, whose text cannot carry its name: the "
                "name is not valid UTF-8 (byte 0xFF at offset 3); rename it"}));
}

// A name the document can carry may still hold a line break, a C1 control sequence introducer or
// a bidirectional override: the list shows them escaped and aligns what it shows.
TEST(CheckReportTest, ListShowsControlCharactersEscapedAndAligned) {
  // The three names hold a line break, the two UTF-8 bytes of U+009B and the three of U+202E.
  const std::string report = ReportOf({"base.png", "a\nb.png",
                                       "\xc2\x9b"
                                       "31m.png",
                                       "\xe2\x80\xaegnp.exe.png"},
                                      Language::kEnglish);
  EXPECT_EQ(report.substr(0, report.find("warning: ")),
            "/work/chara (4 PNG images, in scan order)\n"
            "  a\\x0ab.png         not used\n"
            "  base.png           base\n"
            "  \\u009b31m.png      not used\n"
            "  \\u202egnp.exe.png  not used\n");
}

TEST(CheckReportTest, NoPngGivesNoFacts) {
  FakeFolder folder = CharacterFolder({});
  // A folder with no names scans to an empty list.
  EXPECT_TRUE(ScanPartFolder("/work/chara", folder).names.empty());
}

}  // namespace

// The heading, every role, the "not used" word and the warning prefix 警告 all come in Japanese, and
// the heading places the count after PNG 画像.
TEST(CheckReportTest, JapaneseReportTranslatesHeadingRolesAndPrefixes) {
  const std::string report =
      ReportOf({"base.png", "brow_angry.png", "brow_angry_p.png", "eye_close.png", "eye_open.png",
                "eye_thin.png", "mouth_a.png", "x.png"},
               Language::kJapanese);
  EXPECT_EQ(report.substr(0, report.find("警告: ")),
            "/work/chara (PNG 画像 8 枚、読み取った順)\n"
            "  base.png          ベース\n"
            "  brow_angry.png    差分のレイヤー brow/angry\n"
            "  brow_angry_p.png  差分のプレビュー brow/angry\n"
            "  eye_close.png     目のコマ 閉じ\n"
            "  eye_open.png      目のコマ 開き\n"
            "  eye_thin.png      目のコマ 半目\n"
            "  mouth_a.png       口の形 a, 口の形 aa\n"
            "  x.png             使われていません\n");
  // The warnings are Japanese through and through: their pieces and joints too.
  EXPECT_EQ(report.substr(report.find("警告: ")),
            "警告: x.png は使われていません: \"x\" はベースや前面の語ではありません (base, back, "
            "ベース, body, 後, 体; fore, front, 前)\n"
            "警告: 口の形がありません: i、u、e、o、xo、nn\n");
  // Every role a slot can give has its Japanese words.
  for (const SlotRow& slot : SlotRows()) {
    // Each slot's role must have a Japanese entry that differs from its English text.
    EXPECT_NE(Translate(Language::kJapanese, slot.role), slot.role) << slot.role;
  }
}
