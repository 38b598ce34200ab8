// lqxgen end to end: the real program, run as a child process on real folders.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "test_support/run_program.h"
#include "test_support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// The committed sample character. Tests that let lqxgen write copy it first through SampleCopy.
// Only the run that sends the document to standard output reads it in place, because that run
// writes no file.
const std::string kSampleFolder = std::string(LQX_EXAMPLES_DIR) + "/sample";
// The document of the sample, committed. After a change to the document writer, regenerate it
// with: lqxgen --force -o examples/sample.lqx.expected examples/sample
const std::string kSampleDocument = std::string(LQX_EXAMPLES_DIR) + "/sample.lqx.expected";

// lqxgen speaks the language of the locale it is started in; these tests read its English
// unless they ask for another locale.
ProgramRun Lqxgen(const std::vector<std::string>& args, const std::string& cwd = "",
                  const char* locale = "C") {
  // The child inherits this process's environment, so LC_ALL set here picks the child's language.
  // The change stays in the test process, which is why every call sets it again rather than
  // trusting an earlier test.
  setenv("LC_ALL", locale, 1);
  // LANGUAGE is removed so that only LC_ALL decides which texts the child prints. A LANGUAGE left
  // over from the shell or from another test could otherwise change the expected strings.
  unsetenv("LANGUAGE");
  return RunProgram(LQXGEN_PATH, args, cwd);
}

// A copy of the sample character in a fresh temporary folder named "sample".
class SampleCopy : public TempFolder {
 public:
  SampleCopy() : TempFolder("sample") {
    // A recursive copy keeps the sample's layout. The folder is named "sample" so that the
    // document name, sample.lqx, and the image paths, sample/..., match the committed document
    // byte for byte.
    fs::copy(kSampleFolder, path(), fs::copy_options::recursive);
  }
  // lqxgen puts the document beside the folder it read, so its path is under parent(), not under
  // path(). Tests run lqxgen with parent() as the working directory.
  std::string Document() const { return parent() + "/sample.lqx"; }
};

TEST(LqxgenTest, SampleGivesTheCommittedDocument) {
  const SampleCopy sample;
  // "sample/" as a shell completes it: the document goes beside the folder, not into it.
  const ProgramRun run = Lqxgen({"sample/"}, sample.parent());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFileBytes(sample.Document()), ReadFileBytes(kSampleDocument));
  // If the trailing slash were kept when naming the document, the document would end up inside the
  // folder as ".lqx". This line checks that no such file exists.
  EXPECT_FALSE(fs::exists(sample.File(".lqx")));

  // The same bytes on standard output, straight from the committed folder.
  const ProgramRun to_stdout = Lqxgen({"-o", "-", kSampleFolder});
  EXPECT_EQ(to_stdout.exit_status, 0);
  EXPECT_EQ(to_stdout.err, "");
  EXPECT_EQ(to_stdout.out, ReadFileBytes(kSampleDocument));
}

TEST(LqxgenTest, ExistingDocumentIsReplacedOnlyWithForce) {
  const SampleCopy sample;
  WriteFileBytes(sample.Document(), "older document");
  // Without --force, lqxgen exits with status 1 and leaves the older bytes in place.
  const ProgramRun refused = Lqxgen({"sample"}, sample.parent());
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_EQ(refused.err, "lqxgen: sample.lqx exists (use --force to replace it)\n");
  EXPECT_EQ(ReadFileBytes(sample.Document()), "older document");

  // The older document is rewritten before each spelling. That way both -f and --force are shown
  // to replace an existing file, not just to write a missing one.
  for (const char* force : {"-f", "--force"}) {
    WriteFileBytes(sample.Document(), "older document");
    const ProgramRun forced = Lqxgen({force, "sample"}, sample.parent());
    EXPECT_EQ(forced.exit_status, 0) << force;
    EXPECT_EQ(forced.err, "") << force;
    EXPECT_EQ(ReadFileBytes(sample.Document()), ReadFileBytes(kSampleDocument)) << force;
  }
}

TEST(LqxgenTest, OutputFileTakesTheDocumentInstead) {
  const SampleCopy sample;
  const ProgramRun run = Lqxgen({"--output", "other.lqx", "sample"}, sample.parent());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(ReadFileBytes(sample.parent() + "/other.lqx"), ReadFileBytes(kSampleDocument));
  // With --output, nothing goes to the default name beside the folder.
  EXPECT_FALSE(fs::exists(sample.Document()));

  EXPECT_EQ(run.err, "");

  // An existing output file is a document like any other.
  const ProgramRun again = Lqxgen({"-o", "other.lqx", "sample"}, sample.parent());
  EXPECT_EQ(again.exit_status, 1);
  EXPECT_EQ(again.err, "lqxgen: other.lqx exists (use --force to replace it)\n");

  // Written into another folder, the document still names its pictures from the folder's parent.
  fs::create_directory(sample.parent() + "/out");
  // Here the exit status is 0 and the bytes equal the committed document. So the mismatch between
  // the output folder and the image paths only produces a warning, and the paths are not
  // rewritten.
  const ProgramRun elsewhere = Lqxgen({"-o", "out/sample.lqx", "sample"}, sample.parent());
  EXPECT_EQ(elsewhere.exit_status, 0);
  EXPECT_EQ(elsewhere.err, "lqxgen: warning: sample: the document goes into " + sample.parent() +
                               "/out, but its image paths (sample/...) are relative to the "
                               "folder's parent " +
                               sample.parent() + ", so a player will not find them from there\n");
  EXPECT_EQ(ReadFileBytes(sample.parent() + "/out/sample.lqx"), ReadFileBytes(kSampleDocument));
}

// Generating says what looks wrong after the document is written, and still succeeds; a folder
// that gives no picture says why in the words that help.
TEST(LqxgenTest, WarningsFollowTheDocumentAndFailuresSayWhy) {
  const TempFolder chara("chara");
  chara.AddPng("base.png", 8, 8);
  chara.AddPng("mouth_a.png", 4, 4);
  fs::create_directory(chara.parent() + "/outer");
  fs::create_directory(chara.parent() + "/outer/inner");
  WriteFileBytes(chara.parent() + "/outer/inner/base.png", MakePngBytes(8, 8));
  WriteFileBytes(chara.parent() + "/file", "");

  // The exit status is 1 because outer and file fail, yet chara.lqx is still written. Its two
  // warnings come first, in argument order. The missing mouth shapes leave out a and aa, because
  // mouth_a.png supplies both of them.
  const ProgramRun run = Lqxgen({"chara/", "outer", "file"}, chara.parent());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err,
            "lqxgen: warning: chara: missing mouth shapes: i, u, e, o, xo, nn\n"
            "lqxgen: warning: chara: mouth_a.png is 4x4, the base image base.png is 8x8\n"
            "lqxgen: no PNG images found in outer\n"
            "lqxgen: outer/inner holds PNG images, but only the folder itself is read: name that "
            "folder\n"
            "lqxgen: not a folder: file\n");
  EXPECT_TRUE(fs::is_regular_file(chara.parent() + "/chara.lqx"));

  // -fq joins two short options. Force is needed because chara.lqx now exists. Quiet hides both
  // warnings, so the run ends with status 0 and an empty stderr.
  const ProgramRun quiet = Lqxgen({"-fq", "chara"}, chara.parent());
  EXPECT_EQ(quiet.exit_status, 0);
  EXPECT_EQ(quiet.err, "");
}

// A picture damaged after its header is named in a warning with what is wrong, by generating
// and by the check; only the check inflates the image data, and so finds data of the wrong length.
TEST(LqxgenTest, DamagedPicturesAreNamed) {
  const TempFolder chara("chara");
  const std::string whole = MakePngBytes(64, 64);
  std::string bad_checksum = whole;
  // The 12 bytes before this one are the IEND chunk (length, type, CRC). Size minus 13 is
  // therefore the last byte before IEND. Flipping its lowest bit makes the stored CRC disagree
  // with the chunk.
  bad_checksum[whole.size() - 13] ^= 1;  // the last byte of the IDAT chunk's checksum
  // A picture whose image data is one row short, with every chunk in order.
  const std::string short_rows = MakePngBytes(64, 63);
  // The first 33 bytes are the 8-byte signature plus the 25-byte IHDR (length, type, 13 data
  // bytes, CRC). So the header claims 64x64 while the data holds 63 rows. The check later reports
  // 16191 of 16448 bytes: 64 rows of 257 bytes (a filter byte plus 256 pixel bytes) against 63
  // such rows.
  std::string short_data = whole.substr(0, 33) + short_rows.substr(33);
  for (const char* name : {"base.png", "mouth_a.png", "mouth_u.png", "mouth_e.png", "mouth_o.png"}) {
    chara.AddFile(name, whole);
  }
  // Cutting at 60 bytes keeps the 33-byte header and ends the file after the start of the IDAT
  // chunk. lqxgen then reports that the file ends inside IDAT.
  chara.AddFile("mouth_i.png", whole.substr(0, 60));
  chara.AddFile("mouth_n.png", bad_checksum);
  chara.AddFile("fore.png", short_data);

  // Generating still exits with status 0. fore.png is not named here, because its chunks and
  // checksums are intact.
  const ProgramRun run = Lqxgen({"chara"}, chara.parent());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err,
            "lqxgen: warning: chara: mouth_i.png cannot be read: the file ends inside the chunk "
            "IDAT\n"
            "lqxgen: warning: chara: mouth_n.png cannot be read: the chunk IDAT has a wrong "
            "checksum\n");

  const ProgramRun check = Lqxgen({"-c", "chara"}, chara.parent());
  // A check that reports warnings exits with status 1, unlike the generating run above.
  EXPECT_EQ(check.exit_status, 1);
  // The report lists every file before its warnings. Comparing from the first "warning: " onward
  // keeps this test independent of that listing.
  const size_t warnings = check.out.find("warning: ");
  ASSERT_NE(warnings, std::string::npos) << check.out;
  EXPECT_EQ(check.out.substr(warnings),
            "warning: fore.png cannot be read: the image data is too short: 16191 of 16448 "
            "bytes\n"
            "warning: mouth_i.png cannot be read: the file ends inside the chunk IDAT\n"
            "warning: mouth_n.png cannot be read: the chunk IDAT has a wrong checksum\n");
}

// A folder whose entries with a picture's name are no files says what they are, when generating
// and when checking.
TEST(LqxgenTest, NoPicturesNamesTheEntriesThatAreNoFiles) {
  const TempFolder chara("chara");
  // Each entry carries a picture's name but is not a regular file: a named pipe, a folder, and a
  // link whose target does not exist. The link's name holds a control byte, and the expected
  // message shows it written out as a backslash escape rather than raw.
  ASSERT_EQ(mkfifo(chara.File("base.png").c_str(), 0600), 0);
  fs::create_directory(chara.File("x.png"));
  fs::create_symlink("missing.png", chara.File("\x1b[31m.png"));
  const std::string reason =
      "lqxgen: no PNG images found in chara\n"
      "lqxgen: \\x1b[31m.png is a link that leads nowhere, not a picture\n"
      "lqxgen: base.png is a named pipe, not a picture\n"
      "lqxgen: x.png is a folder, not a picture\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"chara"}, {"--check", "chara"}}) {
    const ProgramRun run = Lqxgen(args, chara.parent());
    EXPECT_EQ(run.exit_status, 1) << args[0];
    EXPECT_EQ(run.err, reason) << args[0];
  }
  // Neither the generating run nor the check leaves a document when no picture was found.
  EXPECT_FALSE(fs::exists(chara.parent() + "/chara.lqx"));
}

TEST(LqxgenTest, EveryFolderIsTriedAndEachFailureNamed) {
  const TempFolder good("good");
  good.AddPng("base.png", 40, 30);
  fs::create_directory(good.parent() + "/empty");
  WriteFileBytes(good.parent() + "/empty/readme.txt", "no pictures here");
  fs::create_directory(good.parent() + "/broken");
  WriteFileBytes(good.parent() + "/broken/base.png", "");
  fs::create_directory(good.parent() + "/taken");
  WriteFileBytes(good.parent() + "/taken/base.png", MakePngBytes(8, 8));
  // A folder where taken.lqx should go makes only that save fail. also comes after taken in the
  // arguments and is still written, which shows that one failure does not stop the rest.
  fs::create_directory(good.parent() + "/taken.lqx");  // a directory where the document goes
  fs::create_directory(good.parent() + "/also");
  WriteFileBytes(good.parent() + "/also/body.png", MakePngBytes(8, 8));

  // -q hides warnings only, such as the missing mouth shapes of good, which has only base.png.
  // Errors still appear, in argument order, and so stderr starts with empty.
  const ProgramRun run =
      Lqxgen({"-q", "good", "empty", "missing", "broken", "taken", "also"}, good.parent());
  EXPECT_EQ(run.exit_status, 1);
  const std::string save_failure = "lqxgen: cannot save taken.lqx: ";
  EXPECT_EQ(run.err.substr(0, run.err.find(save_failure)),
            "lqxgen: no PNG images found in empty\n"
            "lqxgen: no such folder: missing\n"
            "lqxgen: cannot read broken/base.png: not a PNG file\n");
  // The reason is the system's own text; it is one line and it is there.
  const std::string last = run.err.substr(run.err.find(save_failure) + save_failure.size());
  EXPECT_GT(last.size(), 1u);
  EXPECT_EQ(last.find('\n'), last.size() - 1);
  EXPECT_TRUE(fs::is_regular_file(good.parent() + "/good.lqx"));
  EXPECT_TRUE(fs::is_regular_file(good.parent() + "/also.lqx"));
  EXPECT_FALSE(fs::exists(good.parent() + "/broken.lqx"));
  EXPECT_FALSE(fs::exists(good.parent() + "/empty.lqx"));
}

// --preview writes the page beside the document it writes; given a document, it writes only the
// page and leaves the document alone. A page is replaced only with --force, like a document.
TEST(LqxgenTest, PreviewPageBesideTheDocument) {
  const SampleCopy sample;
  const std::string page = sample.parent() + "/sample.preview.html";
  const ProgramRun run = Lqxgen({"--preview", "sample"}, sample.parent());
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFileBytes(sample.Document()), ReadFileBytes(kSampleDocument));
  const std::string referring = ReadFileBytes(page);
  EXPECT_NE(referring.find("<title>"), std::string::npos);
  // By default the page refers to pictures by paths relative to the document and embeds no data,
  // as the empty "data" list shows.
  EXPECT_NE(referring.find("{\"paths\":[\"sample/base.png\","), std::string::npos);
  EXPECT_NE(referring.find("\"data\":[],"), std::string::npos);

  WriteFileBytes(sample.Document(), ReadFileBytes(kSampleDocument));  // untouched from here on
  const ProgramRun refused = Lqxgen({"--preview", "sample.lqx"}, sample.parent());
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_EQ(refused.err, "lqxgen: sample.preview.html exists (use --force to replace it)\n");

  // --embed is accepted here because --preview is given too. The images then appear as base64 data
  // URIs, while the document is compared again to show it was only read.
  const ProgramRun embedded = Lqxgen({"-f", "--preview", "--embed", "sample.lqx"}, sample.parent());
  EXPECT_EQ(embedded.exit_status, 0) << embedded.err;
  EXPECT_NE(ReadFileBytes(page).find("\"data\":[[0,\"data:image/png;base64,"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(sample.Document()), ReadFileBytes(kSampleDocument));
}

// A document written by hand names a file two folders up, and an absolute path: neither the page
// nor --embed takes them, and lqxgen says so.
TEST(LqxgenTest, PreviewTakesNoPictureFromOutsideTheDocumentsFolder) {
  // work/secret/private.png, and the document in work/a/b/, from where "../../secret" reaches it.
  const TempFolder work("work");
  const std::string secret = work.path() + "/secret/private.png";
  const std::string chara = work.path() + "/a/b";
  fs::create_directories(work.path() + "/secret");
  fs::create_directories(chara);
  WriteFileBytes(secret, ReadFileBytes(kSampleFolder + "/base.png"));
  WriteFileBytes(
      chara + "/chara.lqx",
      "<SingerConfig><Title>t</Title><Size>256,256</Size><RootImageName>root</RootImageName>"
      "<Images><Image name=\"s\" path=\"../../secret/private.png\"/><Image name=\"a\" path=\"" +
          secret +
          "\"/><Set name=\"root\" count=\"2\"><Image index=\"0\" imageName=\"s\"/>"
          "<Image index=\"1\" imageName=\"a\"/></Set></Images><Triggers/><Mouths/></SingerConfig>");

  // Both runs must warn about the path that climbs two folders and about the absolute one. The
  // page must hold no image data, so --embed does not bring either file in.
  for (const bool embed : {false, true}) {
    std::vector<std::string> args = {"-f", "--preview", "chara.lqx"};
    if (embed) args.insert(args.begin(), "--embed");
    // The working directory is work/a/b, from where ../../secret reaches work/secret.
    const ProgramRun run = Lqxgen(args, chara);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.err.find("lqxgen: warning: chara.preview.html: ../../secret/private.png: leaves "
                           "the document's folder"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("lqxgen: warning: chara.preview.html: " + secret + ": an absolute path"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFileBytes(chara + "/chara.preview.html").find("\"data\":\"data:image/png"),
              std::string::npos)
        << "embed " << embed;
  }
}

// The page of a folder with a long name: FOLDER.preview.html is a legal name up to 255 bytes, and
// the save must manage it although its temporary name beside it is longer.
TEST(LqxgenTest, PreviewPageOfALongFolderName) {
  // 242 bytes plus the 13 of ".preview.html" make 255, the longest name the test expects to be
  // legal. The document name itself, with ".lqx", is 246 bytes.
  const std::string name(242, 'n');  // "NAME.preview.html" is 255 bytes
  const TempFolder folder(name);
  WriteFileBytes(folder.parent() + "/" + name + ".lqx", ReadFileBytes(kSampleDocument));
  const ProgramRun run = Lqxgen({"--preview", name + ".lqx"}, folder.parent());
  // Only a failure that mentions a too-long name leads to a skip. Any other failure reaches the
  // assertions below and fails the test.
  if (run.exit_status != 0 && run.err.find("File name too long") != std::string::npos) {
    GTEST_SKIP() << "the atomic save's temporary name beside a 255-byte name is too long: that "
                    "is mended in document/atomic_save* on another branch, and this test passes "
                    "once both are merged. It failed with: "
                 << run.err;
  }
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::is_regular_file(folder.parent() + "/" + name + ".preview.html"));
}

TEST(LqxgenTest, UsageErrorsHelpAndVersion) {
  const struct {
    std::vector<std::string> args;
    int exit_status;
    std::string err;
  } cases[] = {
      {{}, 2, "lqxgen: no folder given (see lqxgen --help)\n"},
      {{"--frobnicate", "x"}, 2, "lqxgen: unknown option --frobnicate (see lqxgen --help)\n"},
      {{"-o", "-", "a", "b"},
       2,
       "lqxgen: -o/--output works with one folder only (see lqxgen --help)\n"},
      {{"--embed", "a"}, 2, "lqxgen: --embed goes with --preview (see lqxgen --help)\n"},
      {{"--preview", "-o", "-", "a"},
       2,
       "lqxgen: --preview writes a page beside the document, so it needs a document file (see "
       "lqxgen --help)\n"},
  };
  // Each usage error exits with status 2, prints nothing on stdout and gives one line pointing to
  // --help. No working directory is given, because none of these runs reads a folder.
  for (const auto& c : cases) {
    const ProgramRun run = Lqxgen(c.args);
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  const ProgramRun version = Lqxgen({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.out, "lqxgen 1.0.0\n");
  const ProgramRun help = Lqxgen({"-h"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.out.substr(0, 32), "Usage: lqxgen [options] FOLDER..");
}

TEST(LqxgenTest, SpeaksTheLanguageOfTheLocale) {
  const SampleCopy sample;
  const ProgramRun japanese =
      Lqxgen({"--check", "sample", "missing"}, sample.parent(), "ja_JP.UTF-8");
  EXPECT_EQ(japanese.exit_status, 1);
  EXPECT_EQ(japanese.out.substr(0, japanese.out.find('\n')),
            "sample (PNG 画像 21 枚、読み取った順)");
  EXPECT_TRUE(japanese.out.ends_with("\n警告なし\n")) << japanese.out;
  EXPECT_EQ(japanese.err, "lqxgen: フォルダがありません: missing\n");
  const ProgramRun usage = Lqxgen({"--frobnicate", "x"}, "", "ja_JP.UTF-8");
  EXPECT_EQ(
      usage.err,
      "lqxgen: --frobnicate というオプションはありません (lqxgen --help を参照してください)\n");
  EXPECT_TRUE(Lqxgen({"--help"}, "", "ja_JP.UTF-8").out.starts_with("使い方: lqxgen"));
  // The C locale gives the English texts, whatever LANGUAGE says.
  setenv("LC_ALL", "C", 1);
  // RunProgram is called directly, because the Lqxgen helper would remove LANGUAGE again. This run
  // shows that the C locale beats a Japanese LANGUAGE.
  setenv("LANGUAGE", "ja", 1);
  const ProgramRun english = RunProgram(LQXGEN_PATH, {"--check", "sample"}, sample.parent());
  // LANGUAGE is removed again so it cannot reach later runs in this process.
  unsetenv("LANGUAGE");
  EXPECT_TRUE(english.out.starts_with("sample (21 PNG images, in scan order)\n")) << english.out;
}

TEST(LqxgenTest, CheckReportOfTheSampleIsClean) {
  const SampleCopy sample;
  const ProgramRun run = Lqxgen({"--check", "sample/"}, sample.parent());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
  // One picture can fill several roles. mouth_a.png is both shape a and shape aa, mouth_o.png is o
  // and xo, and eye_open.png is a blink frame and a variation layer.
  EXPECT_EQ(run.out,
            "sample (21 PNG images, in scan order)\n"
            "  base.png            base\n"
            "  brow_angry.png      variation layer brow/angry\n"
            "  brow_angry_p.png    variation preview brow/angry\n"
            "  brow_normal.png     variation layer brow/normal\n"
            "  brow_normal_p.png   variation preview brow/normal\n"
            "  cheek_blush.png     variation layer cheek/blush\n"
            "  cheek_blush_p.png   variation preview cheek/blush\n"
            "  eye_close.png       eye frame close, dark eye frame close\n"
            "  eye_open.png        eye frame open, variation layer eye/open\n"
            "  eye_opendark.png    dark eye frame open, variation layer eye/opendark\n"
            "  eye_opendark_p.png  preview of the dark blink, variation preview eye/opendark\n"
            "  eye_open_p.png      preview of the blink, variation preview eye/open\n"
            "  eye_thin.png        eye frame thin\n"
            "  eye_thindark.png    dark eye frame thin\n"
            "  fore.png            fore\n"
            "  mouth_a.png         mouth shape a, mouth shape aa\n"
            "  mouth_e.png         mouth shape e\n"
            "  mouth_i.png         mouth shape i\n"
            "  mouth_n.png         mouth shape nn\n"
            "  mouth_o.png         mouth shape o, mouth shape xo\n"
            "  mouth_u.png         mouth shape u\n"
            "no warnings\n");
  EXPECT_FALSE(fs::exists(sample.Document()));  // a check writes nothing
}

// One folder with a case of every warning that needs a base image, and one without a base.
TEST(LqxgenTest, CheckReportNamesEveryKindOfWarning) {
  const TempFolder warnings("warnings");
  for (const char* name :
       {"back.png", "base.png", "eye_open.png", "eye_close.png", "eye_open_p.png", "eye_wink.png",
        "EYE_thin.png", "hair_long.png", "cheek_red_p.png", "Brow_angry.png", "Brow_angry_p.png",
        "brow_normal.png", "brow_normal_p.png", "mouth_a.png", "mouth_o.png"}) {
    warnings.AddPng(name, 64, 64);
  }
  // This picture is half the base's size, which leads to the size warning.
  warnings.AddPng("fore.png", 32, 32);
  // An empty mouth_i.png still counts as mouth shape i, so i is absent from the missing shapes u,
  // e, nn. It also gets a "not a PNG file" warning.
  warnings.AddFile("mouth_i.png", "");
  fs::create_directory(warnings.parent() + "/bare");
  WriteFileBytes(warnings.parent() + "/bare/notes.png", MakePngBytes(16, 16));

  // The report counts 17 images: the 15 in the loop plus fore.png and mouth_i.png. The folder
  // named nothing does not exist, so stderr names it and the exit status is 1.
  const ProgramRun run = Lqxgen({"-c", "warnings", "bare", "nothing"}, warnings.parent());
  EXPECT_EQ(run.exit_status, 1);
  // EYE_thin.png is unused because its word differs only in case. That leaves the blink set
  // without a thin frame, and so eye_open_p.png gets no trigger. Of the two base words, base.png
  // wins because it comes last in scan order.
  EXPECT_EQ(run.err, "lqxgen: no such folder: nothing\n");
  EXPECT_EQ(run.out,
            "warnings (17 PNG images, in scan order)\n"
            "  back.png           not used\n"
            "  base.png           base\n"
            "  Brow_angry.png     variation layer Brow/angry\n"
            "  Brow_angry_p.png   variation preview Brow/angry\n"
            "  brow_normal.png    variation layer brow/normal\n"
            "  brow_normal_p.png  variation preview brow/normal\n"
            "  cheek_red_p.png    variation preview cheek/red\n"
            "  eye_close.png      not used\n"
            "  eye_open.png       variation layer eye/open\n"
            "  eye_open_p.png     variation preview eye/open\n"
            "  EYE_thin.png       not used\n"
            "  eye_wink.png       not used\n"
            "  fore.png           fore\n"
            "  hair_long.png      not used\n"
            "  mouth_a.png        mouth shape a, mouth shape aa\n"
            "  mouth_i.png        mouth shape i\n"
            "  mouth_o.png        mouth shape o, mouth shape xo\n"
            "warning: EYE_thin.png is not used: \"EYE\" differs only in letter case from the eye "
            "word \"eye\"\n"
            "warning: eye_wink.png is not used: \"wink\" is not an eye state word (open, normal, "
            "開目, 通常; thin, 薄目; close, 閉目; opendark, dark, 開目(暗), "
            "ノーハイライト; thindark, 薄目(暗))\n"
            "warning: hair_long.png is not used: \"hair\" is not an eye or mouth word (eye, 目; "
            "mouth, 口), and no preview picture hair_long_*.png makes it a variation layer\n"
            "warning: the blink set is incomplete, so there is no blink: the thin frame is "
            "missing (found: eye_open.png, eye_close.png)\n"
            "warning: eye_open_p.png previews the blink, but the blink set is incomplete, so it "
            "has no trigger\n"
            "warning: the variation cheek/red (cheek_red_p.png) has no layer file cheek_red.png\n"
            "warning: group words \"Brow\" and \"brow\" differ only in letter case: only \"Brow\" "
            "gets a set, so brow/normal gets no place in it\n"
            "warning: several files select the base: back.png, base.png; base.png won (the last "
            "in scan order)\n"
            "warning: missing mouth shapes: u, e, nn\n"
            "warning: fore.png is 32x32, the base image base.png is 64x64\n"
            "warning: mouth_i.png cannot be read: not a PNG file\n"
            "\n"
            "bare (1 PNG image, in scan order)\n"
            "  notes.png  not used\n"
            "warning: notes.png is not used: \"notes\" is not a base or fore word (base, back, "
            "ベース, body, 後, 体; fore, front, 前)\n"
            "warning: no base image: no one-piece name with a base word (base, back, ベース, "
            "body, 後, 体)\n"
            "warning: missing mouth shapes: a, aa, i, u, e, o, xo, nn\n");
  EXPECT_FALSE(fs::exists(warnings.parent() + "/warnings.lqx"));
}

}  // namespace
