// An import tried as a crash, a second run and an attacker would: links where its list is
// expected, a kill at any moment, two runs at once, a painting that asks for huge pictures, and
// what stands at the target. The real lqxgen, as a child process.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <thread>

#include "import/test_painting.h"
#include "test_support/run_program.h"
#include "test_support/test_folder.h"

namespace {

namespace fs = std::filesystem;

ProgramRun Lqxgen(const std::vector<std::string>& args, const std::string& cwd) {
  setenv("LC_ALL", "C", 1);
  unsetenv("LANGUAGE");
  return RunProgram(LQXGEN_PATH, args, cwd);
}

// A canvas-sized picture: a block of one colour, and outside it nothing; with noise, a picture
// that takes its compressor some time.
TestPicture Block(int32_t width, int32_t height, int32_t left, int32_t top, int32_t size,
                  uint8_t red, bool noise = false) {
  TestPicture picture{width, height, std::vector<uint8_t>(size_t(width) * height * 4, 0)};
  uint32_t seed = red * 2654435761u + 1;
  for (int32_t y = top; y < std::min(height, top + size); ++y) {
    for (int32_t x = left; x < std::min(width, left + size); ++x) {
      uint8_t* pixel = &picture.rgba[(size_t(y) * width + x) * 4];
      seed = seed * 1664525u + 1013904223u;
      pixel[0] = red;
      pixel[1] = noise ? static_cast<uint8_t>(seed >> 24) : 0;
      pixel[3] = 255;
    }
  }
  return picture;
}

// A character of a base, a fore layer and one group of hats to choose from; paintings with other
// hats give other parts folders.
std::string HatPainting(const std::vector<std::string>& hats, int32_t width = 16,
                        int32_t height = 12, bool noise = false) {
  TestPainting painting;
  painting.width = width;
  painting.height = height;
  painting.layers.push_back(
      TestPictureLayer("base", Block(width, height, 0, 0, std::max(width, height), 200, noise)));
  std::vector<TestLayer> choices;
  uint8_t red = 10;
  for (const std::string& hat : hats) {
    choices.push_back(TestPictureLayer("*" + hat, Block(width, height, 2, 2, height / 2, red)));
    red = static_cast<uint8_t>(red + 20);
  }
  AppendTestGroup(painting.layers, "hat", choices);
  painting.layers.push_back(
      TestPictureLayer("fore", Block(width, height, 0, 0, height / 3, 90, noise)));
  return WritePainting(painting);
}

// The pictures a document names, as paths from the folder that holds it.
std::vector<std::string> PicturesNamedIn(const std::string& document) {
  std::vector<std::string> pictures;
  for (const std::string attribute : {" path=\"", " preview=\""}) {
    for (size_t at = document.find(attribute); at != std::string::npos;
         at = document.find(attribute, at + 1)) {
      const size_t start = at + attribute.size();
      pictures.push_back(document.substr(start, document.find('"', start) - start));
    }
  }
  return pictures;
}

// The picture files of a parts folder.
std::set<std::string> PicturesIn(const std::string& folder) {
  std::set<std::string> pictures;
  for (const std::string& name : ListFolder(folder)) {
    if (name.ends_with(".png")) pictures.insert(name);
  }
  return pictures;
}

// What a run leaves beside the parts folder besides the painting, the folder and its document.
std::set<std::string> Leftovers(const std::string& work) {
  std::set<std::string> left;
  for (const std::string& name : ListFolder(work)) {
    if (!name.ends_with(".psd") && !name.ends_with(".PSD") && name != "chara" &&
        name != "chara.lqx" && name != "outside.txt") {
      left.insert(name);
    }
  }
  return left;
}

// Everything at the target as it stands, to compare before and after a refused run.
std::map<std::string, std::string> Snapshot(const std::string& work) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(work)) {
    if (entry.is_regular_file()) files[entry.path().string()] = ReadFileBytes(entry.path().string());
  }
  return files;
}

struct RefusalCase {
  std::string what;
  std::function<void(const TempFolder& work)> setup;
  std::vector<std::string> args;
  std::string err;
};

// Each of these is refused before anything is written, in one line that says why.
TEST(LqxgenImportSafetyTest, WhatStandsInTheWayIsRefusedBeforeAnythingIsWritten) {
  const std::string painting = HatPainting({"red", "blue"});
  const auto linked_list = [](bool symbolic) {
    return [symbolic](const TempFolder& work) {
      WriteFileBytes(work.File("outside.txt"), "precious");
      fs::create_directory(work.File("chara"));
      const std::string list = work.File("chara/.lqx-import");
      if (symbolic) {
        fs::create_symlink(work.File("outside.txt"), list);
      } else {
        fs::create_hard_link(work.File("outside.txt"), list);
      }
    };
  };
  const RefusalCase cases[] = {
      {"a symbolic link as the list", linked_list(true), {"-f", "chara.psd"},
       "lqxgen: chara/.lqx-import is a link or has a second name: an import reads and writes its "
       "list only as a plain file; remove it to import chara.psd\n"},
      {"a hard link as the list", linked_list(false), {"-f", "chara.psd"},
       "lqxgen: chara/.lqx-import is a link or has a second name: an import reads and writes its "
       "list only as a plain file; remove it to import chara.psd\n"},
      {"a link as the parts folder",
       [](const TempFolder& work) {
         fs::create_directory(work.File("elsewhere"));
         fs::create_directory_symlink(work.File("elsewhere"), work.File("chara"));
       },
       {"-f", "chara.psd"},
       "lqxgen: chara is a link: an import writes no parts folder through a link; move it away "
       "to import chara.psd\n"},
      {"a file where the folder goes",
       [](const TempFolder& work) { WriteFileBytes(work.File("chara"), "mine"); },
       {"-f", "chara.psd"},
       "lqxgen: chara is not a folder: move it away to import chara.psd\n"},
      {"a folder where the document goes",
       [](const TempFolder& work) { fs::create_directory(work.File("chara.lqx")); },
       {"-f", "chara.psd"},
       "lqxgen: chara.lqx is a folder: move it away to import chara.psd\n"},
      {"a document and no parts folder, without --force",
       [](const TempFolder& work) { WriteFileBytes(work.File("chara.lqx"), "older"); },
       {"chara.psd"},
       "lqxgen: chara.lqx exists (use --force to replace it)\n"},
      {"a painting named only by its extension",
       [&painting](const TempFolder& work) { WriteFileBytes(work.File(".psd"), painting); },
       {"-f", ".psd"},
       "lqxgen: .psd: the name is only an extension, which leaves no name for the parts folder: "
       "rename the painting\n"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder work("work");
    WriteFileBytes(work.File("chara.psd"), painting);
    c.setup(work);
    const auto before = Snapshot(work.path());
    const std::set<std::string> entries = ListFolder(work.path());

    const ProgramRun run = Lqxgen(c.args, work.path());
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(Snapshot(work.path()), before);
    EXPECT_EQ(ListFolder(work.path()), entries);

    // The check of the painting foresees the same refusal and writes nothing either.
    if (c.args.back() == "chara.psd") {
      const ProgramRun check = Lqxgen({c.args.front() == "-f" ? "-cf" : "-c", "chara.psd"},
                                      work.path());
      EXPECT_EQ(check.exit_status, 1);
      EXPECT_EQ(check.err, c.err);
      EXPECT_EQ(ListFolder(work.path()), entries);
    }
  }
}

// A painting of a few kilobytes whose parts would take many gigabytes is refused at once.
TEST(LqxgenImportSafetyTest, APaintingThatAsksForHugePicturesIsRefusedInOneLine) {
  const TempFolder work("work");
  WriteFileBytes(work.File("huge.psd"), HugePartsPaintingFile());

  const ProgramRun run = Lqxgen({"-f", "huge.psd"}, work.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err,
            "lqxgen: huge.psd asks for 17.5 GiB of pictures, more than the 16 GiB an import "
            "writes at the most\n");
  EXPECT_EQ(ListFolder(work.path()), std::set<std::string>{"huge.psd"});
  EXPECT_LT(run.seconds, 10);
  const ProgramRun check = Lqxgen({"--check", "huge.psd"}, work.path());
  EXPECT_EQ(check.err, run.err);
}

// Parts the folder would drop or misread, and a painting with nothing but its composite: the
// import writes a folder that gives what the painting meant, and both it and the check say so.
TEST(LqxgenImportSafetyTest, RenamedPartsAndAPaintingWithoutLayersAreSaidByCheckAndImport) {
  const TestPicture square = Block(8, 6, 1, 1, 3, 50);
  TestPainting names;
  names.width = 8;
  names.height = 6;
  names.layers.push_back(TestPictureLayer("base", Block(8, 6, 0, 0, 8, 200)));
  AppendTestGroup(names.layers, ".hair", {TestPictureLayer("*short", square)});
  AppendTestGroup(names.layers, "hat", {TestPictureLayer("*long_wavy", square)});
  // Its own name is the Unicode one; the short legacy name has room for 255 bytes only.
  TestLayer long_name = TestPictureLayer("*" + std::string(260, 't'), square);
  long_name.name = "*t";
  AppendTestGroup(names.layers, "tag", {long_name});
  TestPainting empty;
  empty.width = 8;
  empty.height = 6;
  empty.composite = TestComposite(Block(8, 6, 0, 0, 8, 120));
  const struct {
    std::string what;
    TestPainting painting;
    std::vector<std::string> said;  // in the check and the import's warnings
    std::set<std::string> pictures;
  } cases[] = {
      {"names",
       names,
       {".hair/*short is written as hair_short.png: the folder would skip a name starting with "
        "a dot",
        "hat/*long_wavy is written as hat_long-wavy.png: the folder would read \"_\" inside a "
        "choice's name as a preview",
        "is written as tag_tttttttt", "the name is too long for a file"},
       {"base.png", "hair_short.png", "hair_short_p.png", "hat_long-wavy.png",
        "hat_long-wavy_p.png"}},
      {"no layers",
       empty,
       {"the painting has no layer with pixels: its whole picture is the base image, and there "
        "is nothing else to choose"},
       {"base.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder work("work");
    WriteFileBytes(work.File("chara.psd"), WritePainting(c.painting));
    const ProgramRun check = Lqxgen({"--check", "chara.psd"}, work.path());
    const ProgramRun run = Lqxgen({"chara.psd"}, work.path());
    EXPECT_EQ(run.exit_status, 0) << run.err;
    for (const std::string& words : c.said) {
      EXPECT_NE(check.out.find(words), std::string::npos) << check.out;
      EXPECT_NE(run.err.find(words), std::string::npos) << run.err;
    }
    std::set<std::string> pictures = PicturesIn(work.File("chara"));
    std::erase_if(pictures, [](const std::string& name) { return name.starts_with("tag_"); });
    EXPECT_EQ(pictures, c.pictures);
    for (const std::string& picture : PicturesNamedIn(ReadFileBytes(work.File("chara.lqx")))) {
      EXPECT_TRUE(fs::exists(fs::path(work.path()) / picture)) << picture;
    }
  }
}

// Files the system leaves in a folder never stop an import and come along unchanged.
TEST(LqxgenImportSafetyTest, SystemFilesNeitherBlockNorGetLost) {
  const TempFolder work("work");
  WriteFileBytes(work.File("chara.psd"), HatPainting({"red", "blue"}));
  ASSERT_EQ(Lqxgen({"chara.psd"}, work.path()).exit_status, 0);
  const std::vector<std::string> system_files = {"Thumbs.db", "desktop.ini", ".DS_Store",
                                                 "._base.png"};
  for (const std::string& name : system_files) {
    WriteFileBytes(work.File("chara/" + name), "system " + name);
  }
  WriteFileBytes(work.File("chara.psd"), HatPainting({"green"}));

  const ProgramRun run = Lqxgen({"-f", "chara.psd"}, work.path());
  EXPECT_EQ(run.exit_status, 0) << run.err;
  for (const std::string& name : system_files) {
    EXPECT_EQ(ReadFileBytes(work.File("chara/" + name)), "system " + name);
  }
  EXPECT_EQ(PicturesIn(work.File("chara")),
            (std::set<std::string>{"base.png", "fore.png", "hat_green.png", "hat_green_p.png",
                                   "._base.png"}));
}

// Every picture the document names is there: the old import's, or the new one's.
void ExpectDocumentWhole(const std::string& work, const std::string& old_document,
                         const std::string& new_document) {
  const std::string document = ReadFileBytes(work + "/chara.lqx");
  EXPECT_TRUE(document == old_document || document == new_document) << "a torn document";
  for (const std::string& picture : PicturesNamedIn(document)) {
    EXPECT_TRUE(fs::exists(fs::path(work) / picture))
        << picture << " is named by the " << (document == old_document ? "old" : "new")
        << " document but gone";
  }
}

// A real kill of an import that replaces one painting's import with another's, at moments spread
// over the whole run; then the next run completes.
TEST(LqxgenImportSafetyTest, AKilledReplacementLeavesAWholeImportAndTheNextRunCompletes) {
  const TempFolder work("work");
  const std::string old_painting = HatPainting({"red", "blue", "brim"}, 900, 1200, true);
  const std::string new_painting = HatPainting({"green", "cap"}, 900, 1200, true);
  WriteFileBytes(work.File("chara.psd"), new_painting);
  const ProgramRun reference = Lqxgen({"-q", "chara.psd"}, work.path());
  ASSERT_EQ(reference.exit_status, 0) << reference.err;
  const std::string new_document = ReadFileBytes(work.File("chara.lqx"));
  const std::set<std::string> new_pictures = PicturesIn(work.File("chara"));
  fs::remove_all(work.File("chara"));
  fs::remove(work.File("chara.lqx"));
  WriteFileBytes(work.File("old.psd"), old_painting);
  fs::rename(work.File("old.psd"), work.File("chara.psd"));
  ASSERT_EQ(Lqxgen({"-q", "chara.psd"}, work.path()).exit_status, 0);
  const std::string old_document = ReadFileBytes(work.File("chara.lqx"));
  WriteFileBytes(work.File("chara.psd"), new_painting);

  // Each kill is timed by the last whole replacement, not by the first run alone: on a machine
  // whose load changes, a time measured once could let most runs end before their kill.
  auto run_time = std::chrono::duration<double>(reference.seconds);
  int killed = 0;
  for (int step = 0; step <= 12; ++step) {
    SCOPED_TRACE("killed after " + std::to_string(step) + "/10 of a run");
    const pid_t child = StartProgramQuietly(LQXGEN_PATH, {"-qf", "chara.psd"}, work.path());
    std::this_thread::sleep_for(run_time * step / 10);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    killed += WIFSIGNALED(status) ? 1 : 0;
    ExpectDocumentWhole(work.path(), old_document, new_document);

    // The next run, even one that is refused, puts back or removes what the killed run left.
    const ProgramRun refused = Lqxgen({"-q", "chara.psd"}, work.path());
    EXPECT_EQ(refused.err, "lqxgen: chara exists (use --force to replace it)\n");
    EXPECT_EQ(Leftovers(work.path()), std::set<std::string>{});
    ExpectDocumentWhole(work.path(), old_document, new_document);

    // A run with --force completes the new import: the folder is the new painting's whole.
    const ProgramRun next = Lqxgen({"-qf", "chara.psd"}, work.path());
    EXPECT_EQ(next.exit_status, 0) << next.err;
    EXPECT_EQ(Leftovers(work.path()), std::set<std::string>{});
    EXPECT_EQ(ReadFileBytes(work.File("chara.lqx")), new_document);
    EXPECT_EQ(PicturesIn(work.File("chara")), new_pictures);

    // Back to the old import for the next kill.
    WriteFileBytes(work.File("chara.psd"), old_painting);
    const ProgramRun back = Lqxgen({"-qf", "chara.psd"}, work.path());
    ASSERT_EQ(back.exit_status, 0) << back.err;
    run_time = std::chrono::duration<double>(back.seconds);
    WriteFileBytes(work.File("chara.psd"), new_painting);
  }
  EXPECT_GE(killed, 6) << "too few runs were caught before they ended";
}

// Two imports of different paintings into one folder at once (one painting's name in upper
// case): each waits for the other, and the folder is one painting's whole.
TEST(LqxgenImportSafetyTest, TwoImportsAtOnceNeverMix) {
  const TempFolder work("work");
  WriteFileBytes(work.File("chara.psd"), HatPainting({"red", "blue", "brim"}, 300, 400, true));
  WriteFileBytes(work.File("chara.PSD"), HatPainting({"green", "cap"}, 300, 400, true));
  std::set<std::set<std::string>> wholes;
  for (const std::string painting : {"chara.psd", "chara.PSD"}) {
    const TempFolder alone("alone");
    fs::copy_file(work.File(painting), alone.File(painting));
    ASSERT_EQ(Lqxgen({"-q", painting}, alone.path()).exit_status, 0);
    wholes.insert(ListFolder(alone.File("chara")));
  }
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    auto first = std::async(std::launch::async,
                            [&] { return Lqxgen({"-qf", "chara.psd"}, work.path()); });
    auto second = std::async(std::launch::async,
                             [&] { return Lqxgen({"-qf", "chara.PSD"}, work.path()); });
    const ProgramRun a = first.get();
    const ProgramRun b = second.get();
    EXPECT_EQ(a.exit_status, 0) << a.err;
    EXPECT_EQ(b.exit_status, 0) << b.err;
    EXPECT_EQ(wholes.count(ListFolder(work.File("chara"))), 1U) << "the paintings were mixed";
    ExpectDocumentWhole(work.path(), "", ReadFileBytes(work.File("chara.lqx")));
    EXPECT_EQ(Leftovers(work.path()), std::set<std::string>{});
  }
}

}  // namespace
