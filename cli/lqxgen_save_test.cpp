// lqxgen's saving and output end to end: killed and concurrent runs, links and devices as the
// output, full standard output, long names. The real program, as a child process.

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <thread>

#include "test_support/run_program.h"
#include "test_support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// Each case copies this folder into a fresh "sample" folder and runs lqxgen in that folder's
// parent, so the argument "sample" always names the copy.
const std::string kSampleFolder = std::string(LQX_EXAMPLES_DIR) + "/sample";
// The bytes every successful case must deliver, whether through a link, to standard output or into
// a link's target.
const std::string kSampleDocument = std::string(LQX_EXAMPLES_DIR) + "/sample.lqx.expected";

// out_file, when set, is where the child's standard output goes; these cases use /dev/full there
// to make every write fail.
ProgramRun Lqxgen(const std::vector<std::string>& args, const std::string& cwd,
                  const std::string& out_file = "") {
  // lqxgen speaks the user's language; these tests read its English.
  setenv("LC_ALL", "C", 1);
  unsetenv("LANGUAGE");
  return RunProgram(LQXGEN_PATH, args, cwd, out_file);
}

// The file's bytes, or nothing when it is not there.
std::string BytesIfThere(const std::string& path) {
  // A missing file gives "", which never equals the sample's document, so a check fails cleanly
  // instead of on a read error.
  return fs::exists(path) ? ReadFileBytes(path) : std::string();
}

// Names beginning with "." that end in ".tmp": what a save leaves when it is cut short.
std::set<std::string> TemporaryFilesIn(const std::string& folder) {
  std::set<std::string> found;
  for (const std::string& name : ListFolder(folder)) {
    // Only the shape is matched, not the target's name, so another target's leftover counts too;
    // the first case relies on that to show it is kept.
    if (name.starts_with(".") && name.ends_with(".tmp")) found.insert(name);
  }
  return found;
}

// A character whose document is some megabytes: thousands of variation pictures (empty files
// suffice, as only the base picture is read), so that a save takes long enough to be caught.
class BigCharacter : public TempFolder {
 public:
  BigCharacter() : TempFolder("big") {
    AddPng("base.png", 8, 8);
    // 20000 names of the form g_v<i>_p.png, all empty, make the document large while the scan
    // stays cheap.
    for (int i = 0; i < 20000; ++i) AddFile("g_v" + std::to_string(i) + "_p.png");
  }
  // The document lands beside the character folder and takes its name: parent()/big.lqx.
  std::string Document() const { return parent() + "/big.lqx"; }
};

// Every fault here is one run (after an optional setup) and what it must leave.
struct SaveCase {
  std::string what;
  // Runs in the parent folder before lqxgen; null means no setup.
  std::function<void(const std::string& dir)> setup;
  std::vector<std::string> args;
  std::string out_file;  // standard output goes there when set
  // The expected exit status: 0 on success, 1 for a failed write.
  int status;
  std::string err;  // expected standard error; "*" takes any non-empty text
  // Runs after the exit status and standard error have been checked; null means nothing more to
  // check.
  std::function<void(const std::string& dir, const ProgramRun& run)> check;
};

TEST(LqxgenSaveTest, OutputsThatAreNoPlainNewFile) {
  const std::string sample_document = ReadFileBytes(kSampleDocument);
  // The exact text when standard output is /dev/full, whose writes fail with ENOSPC; the two
  // document cases accept any non-empty text instead.
  const std::string full_output =
      "lqxgen: cannot write to standard output: " + std::string(std::strerror(ENOSPC)) + "\n";
  const std::string long_name(245, 'n');
  // 251 bytes plus ".lqx" make 255, the longest file name Linux allows, so the document name is
  // just legal; 245 leaves room to spare.
  const std::string longest_name(251, 'n');
  const SaveCase cases[] = {
      {"a leftover of a killed save is removed by the next run, other names are kept",
       [](const std::string& dir) {
         // Only this name has the form a killed save of this target leaves; the uppercase,
         // seven-character and other-target names must survive, as the check below expects.
         WriteFileBytes(dir + "/.sample.lqx.k3v9q0zx.tmp", "<half");
         WriteFileBytes(dir + "/.sample.lqx.K3V9Q0ZX.tmp", "not our letters");
         WriteFileBytes(dir + "/.sample.lqx.k3v9q0z.tmp", "one letter short");
         WriteFileBytes(dir + "/.other.lqx.k3v9q0zx.tmp", "another target's");
       },
       {"-q", "sample"},
       "",
       0,
       "",
       [](const std::string& dir, const ProgramRun&) {
         // The killed save's leftover is gone and the three others are still there.
         EXPECT_EQ(TemporaryFilesIn(dir),
                   (std::set<std::string>{".other.lqx.k3v9q0zx.tmp", ".sample.lqx.K3V9Q0ZX.tmp",
                                          ".sample.lqx.k3v9q0z.tmp"}));
       }},
      {"a link to standard output is written through and stays a link",
       [](const std::string& dir) { fs::create_symlink("/proc/self/fd/1", dir + "/out"); },
       {"-f", "-o", "out", "sample"},
       "",
       0,
       "",
       [&](const std::string& dir, const ProgramRun& run) {
         // /proc/self/fd/1 resolves in the child to its own standard output, so the document must
         // show up in run.out while the link itself is left in place.
         EXPECT_TRUE(fs::is_symlink(dir + "/out"));
         EXPECT_EQ(run.out, sample_document);
       }},
      {"a link to a document replaces the document, keeps its mode, and stays a link",
       [](const std::string& dir) {
         WriteFileBytes(dir + "/target.lqx", "older");
         // 0640 is owner read and write plus group read, the exact set checked after the document
         // is replaced.
         chmod((dir + "/target.lqx").c_str(), 0640);
         fs::create_symlink("target.lqx", dir + "/link.lqx");
       },
       {"-f", "-o", "link.lqx", "sample"},
       "",
       0,
       "",
       [&](const std::string& dir, const ProgramRun&) {
         EXPECT_TRUE(fs::is_symlink(dir + "/link.lqx"));
         EXPECT_EQ(BytesIfThere(dir + "/target.lqx"), sample_document);
         EXPECT_EQ(fs::status(dir + "/target.lqx").permissions(),
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
       }},
      {"a dangling link gets its target created",
       [](const std::string& dir) { fs::create_symlink("new.lqx", dir + "/dangling.lqx"); },
       {"-o", "dangling.lqx", "sample"},
       "",
       0,
       "",
       [&](const std::string& dir, const ProgramRun&) {
         EXPECT_TRUE(fs::is_symlink(dir + "/dangling.lqx"));
         EXPECT_EQ(BytesIfThere(dir + "/new.lqx"), sample_document);
       }},
      {"a link to a character device is written through and stays a link",
       [](const std::string& dir) { fs::create_symlink("/dev/null", dir + "/null"); },
       {"-f", "-o", "null", "sample"},
       "",
       0,
       "",
       [](const std::string& dir, const ProgramRun&) {
         // /dev/null keeps nothing, so only the link's survival can be checked.
         EXPECT_TRUE(fs::is_symlink(dir + "/null"));
       }},
      {"a document larger than the output's buffer into a full standard output",
       nullptr,
       {"-q", "-o", "-", "sample"},
       "/dev/full",
       1,
       "*",
       nullptr},
      {"a document smaller than the output's buffer into a full standard output",
       [](const std::string& dir) {
         // A 1x1 base gives a document small enough to sit in the output buffer, so the failure
         // surfaces only at the final flush, not at a write.
         fs::create_directory(dir + "/tiny");
         WriteFileBytes(dir + "/tiny/base.png", MakePngBytes(1, 1));
       },
       {"-q", "-o", "-", "tiny"},
       "/dev/full",
       1,
       "*",
       nullptr},
      {"the check report into a full standard output",
       nullptr,
       {"--check", "sample"},
       "/dev/full",
       1,
       full_output,
       nullptr},
      {"the help into a full standard output",
       nullptr,
       {"--help"},
       "/dev/full",
       1,
       full_output,
       nullptr},
      {"the version into a full standard output",
       nullptr,
       {"--version"},
       "/dev/full",
       1,
       full_output,
       nullptr},
      {"a folder name whose document name is long but legal",
       [&](const std::string& dir) { fs::copy(kSampleFolder, dir + "/" + long_name); },
       {"-q", long_name},
       "",
       0,
       "",
       [&](const std::string& dir, const ProgramRun&) {
         // The document's title carries the folder name, which shows it was written in full under
         // the long name.
         EXPECT_TRUE(BytesIfThere(dir + "/" + long_name + ".lqx")
                         .starts_with("<SingerConfig><Title>" + long_name + "</Title>"));
         // A long name must not leave a temporary file behind.
         EXPECT_EQ(TemporaryFilesIn(dir), std::set<std::string>{});
       }},
      {"the longest folder name whose document name is legal, replaced",
       [&](const std::string& dir) {
         fs::copy(kSampleFolder, dir + "/" + longest_name);
         // An existing document makes the run need -f; -qf is -q and -f together.
         WriteFileBytes(dir + "/" + longest_name + ".lqx", "older");
       },
       {"-qf", longest_name},
       "",
       0,
       "",
       [&](const std::string& dir, const ProgramRun&) {
         EXPECT_TRUE(BytesIfThere(dir + "/" + longest_name + ".lqx")
                         .starts_with("<SingerConfig><Title>" + longest_name + "</Title>"));
       }},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder sample("sample");
    // recursive copies the picture files too; without it only the folder would be made.
    fs::copy(kSampleFolder, sample.path(), fs::copy_options::recursive);
    // setup and check get the parent folder, where lqxgen runs and its document lands.
    if (c.setup) c.setup(sample.parent());
    const ProgramRun run = Lqxgen(c.args, sample.parent(), c.out_file);
    EXPECT_EQ(run.exit_status, c.status);
    // "*" only asks that something was said, for cases whose exact text is not fixed.
    if (c.err == "*") {
      EXPECT_NE(run.err, "");
    } else {
      EXPECT_EQ(run.err, c.err);
    }
    if (c.check) c.check(sample.parent(), run);
  }
}

// True once the process has a file open in folder (the temporary file, named or not): its save
// has begun.
bool IsSavingInto(pid_t pid, const std::string& folder) {
  // Each entry in /proc/<pid>/fd is a link to a file the process has open.
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* dir = opendir(fds.c_str());
  // A process that has gone, or an unreadable /proc, counts as not saving; the caller then waits
  // until its deadline.
  if (dir == nullptr) return false;
  bool saving = false;
  while (const dirent* entry = readdir(dir)) {
    std::error_code error;
    const fs::path target = fs::read_symlink(fds + "/" + entry->d_name, error);
    // The document's folder holds the character folder, which the scan opens first.
    if (!error && target.parent_path() == folder && !fs::is_directory(target)) saving = true;
  }
  closedir(dir);
  return saving;
}

TEST(LqxgenSaveTest, AKilledSaveLeavesNoTemporaryFileOnceTheNextRunEnds) {
  const BigCharacter big;
  const std::string document = "older document";
  WriteFileBytes(big.Document(), document);
  // SIGKILL cannot be caught, so whatever the save left is cleaned up only by the next run; all
  // three signals must leave the older document whole.
  for (const int signal : {SIGKILL, SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const pid_t child = StartProgramQuietly(LQXGEN_PATH, {"-qf", "big"}, big.parent());
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every 200 microseconds for up to 20 seconds; past the deadline the signal is sent
    // anyway and the WIFSIGNALED check reports a save that had already finished.
    while (!IsSavingInto(child, big.parent()) && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save ended before the signal";
    // The killed save wrote only to its temporary file, so the older document stays as it was.
    EXPECT_EQ(ReadFileBytes(big.Document()), document);  // never a torn document

    // The next run for the target, even one that writes nothing, leaves no temporary file.
    const ProgramRun next = Lqxgen({"big"}, big.parent());
    // Without -f this run refuses to replace big.lqx and exits with 1, yet it still removes the
    // killed save's leftover.
    EXPECT_EQ(next.exit_status, 1);
    EXPECT_EQ(next.err, "lqxgen: big.lqx exists (use --force to replace it)\n");
    EXPECT_EQ(TemporaryFilesIn(big.parent()), std::set<std::string>{});
  }
}

TEST(LqxgenSaveTest, ConcurrentRunsWithoutForceWriteOnceAndWithForceNeverTear) {
  const BigCharacter big;
  // The reference document goes to standard output, so every later file can be compared with it
  // byte for byte.
  const ProgramRun reference = Lqxgen({"-q", "-o", "-", "big"}, big.parent());
  ASSERT_EQ(reference.exit_status, 0);
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "with --force" : "without --force");
    // Each round starts with no document, so without --force exactly one run can create it.
    fs::remove(big.Document());
    std::vector<std::future<ProgramRun>> runs;
    runs.reserve(4);
    for (int i = 0; i < 4; ++i) {
      // big is captured by reference and outlives every run, since each future is read before the
      // round ends; force is copied.
      runs.push_back(std::async(std::launch::async, [&big, force] {
        return Lqxgen({force ? "-qf" : "-q", "big"}, big.parent());
      }));
    }
    int written = 0;
    for (auto& run : runs) {
      const ProgramRun done = run.get();
      if (done.exit_status == 0) {
        ++written;
        EXPECT_EQ(done.err, "");
      } else {
        EXPECT_EQ(done.exit_status, 1);
        EXPECT_EQ(done.err, "lqxgen: big.lqx exists (use --force to replace it)\n");
      }
    }
    // Without --force one run creates the document and the other three see it exists; with --force
    // all four replace it.
    EXPECT_EQ(written, force ? 4 : 1);
    // Whichever run finished last, the document equals the reference and is never a mix of two
    // writes.
    EXPECT_EQ(ReadFileBytes(big.Document()), reference.out);
    EXPECT_EQ(TemporaryFilesIn(big.parent()), std::set<std::string>{});
  }
}

}  // namespace
