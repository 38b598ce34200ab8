/*
 * Times lqxgen importing a generated layered painting against psd-tools exporting every layer of
 * the same file, then checks the time, the speed ratio and the peak memory against fixed targets.
 * WriteCharacter builds and saves the painting in a forked child, which sends its layer figures
 * back through a pipe, so the bench process itself stays small. One untimed lqxgen run and one
 * psd-tools probe come first. Then the two programs alternate for the given number of runs, each
 * run collected into a Timing, and the painting's folder is removed at the end.
 */
#include "bench/import_bench.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "import/test_character.h"
#include "test_support/run_program.h"
#include "test_support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// Sent from the child to the parent as raw bytes, so it holds only plain values.
struct Painting {
  // Only layers whose section is 0 are counted, both here and in layer_pixels.
  int layers = 0;
  double layer_pixels = 0;  // the pixels of every layer's stored rectangle
  // The parent fills this from the file's size after the child exits; the child leaves it at 0.
  uintmax_t bytes = 0;
};

// Writes the painting in a child process of its own, which sends back its figures: a timed child
// starts from this process's size, which the painting's megabytes would otherwise swell.
Painting WriteCharacter(const std::string& path) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // In the child, _exit ends the process without running the destructors and exit handlers it
  // inherited from the bench process.
  if (pid == 0) {
    const TestPainting painting = CharacterPainting();
    Painting made;
    for (const TestLayer& layer : painting.layers) {
      if (layer.section != 0) continue;
      ++made.layers;
      made.layer_pixels += static_cast<double>(layer.bounds.Width() * layer.bounds.Height());
    }
    WriteFileBytes(path, WritePainting(painting));
    const bool sent = write(pipe_ends[1], &made, sizeof made) == sizeof made;
    _exit(sent ? 0 : 1);
  }
  // The parent closes its write end, so a child that dies before writing gives a short read rather
  // than a hang.
  close(pipe_ends[1]);
  Painting made;
  const bool received = read(pipe_ends[0], &made, sizeof made) == sizeof made;
  close(pipe_ends[0]);
  int status = 0;
  // A failed wait, a non-zero exit or a short read all throw, so no figures come from a
  // half-written painting.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      !received) {
    throw std::runtime_error("cannot write " + path);
  }
  made.bytes = fs::file_size(path);
  return made;
}

// Collects one program's runs: every time, and the largest peak memory of any run.
struct Timing {
  std::vector<double> seconds;
  double peak = 0;

  void Add(const ProgramRun& run) {
    // A failed run throws instead of being recorded, so every median comes from completed runs
    // only.
    if (run.exit_status != 0) throw std::runtime_error("a timed run failed: " + run.err);
    seconds.push_back(run.seconds);
    peak = std::max(peak, run.peak_bytes);
  }
  double Min() const { return *std::min_element(seconds.begin(), seconds.end()); }
};

void PrintRow(const char* what, const Timing& t, double layer_pixels) {
  // The last column is layer megapixels over the median seconds: 24,000,000 layer pixels in 0.8 s
  // print 30.0.
  std::printf("%-34s %9.1f %9.1f %9.1f %9.1f\n", what, Median(t.seconds) * 1e3, t.Min() * 1e3,
              t.peak / kMiB, layer_pixels / 1e6 / Median(t.seconds));
}

void PrintTarget(const std::string& what, const std::string& figure, const std::string& target,
                 bool met) {
  std::printf("  %-44s %12s %14s  %s\n", what.c_str(), figure.c_str(), target.c_str(),
              met ? "yes" : "NO");
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

void RunImportBench(const std::string& lqxgen, const fs::path& work, int runs) {
  const fs::path dir = work / "painting";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string painting = (dir / "chara.psd").string();
  const Painting made = WriteCharacter(painting);
  std::printf(
      "\nthe import of a %dx%d painting of %d layers (%.1f MiB, %.1f megapixels of layers)\n",
      kCharacterWidth, kCharacterHeight, made.layers, static_cast<double>(made.bytes) / kMiB,
      made.layer_pixels / 1e6);

  const std::vector<std::string> import = {"-f", "-q", painting};
  // Uses the system python3 when it is present, and otherwise whatever python3 the search path
  // finds.
  const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const std::vector<std::string> psd_tools = {LQX_BENCH_PSD_TOOLS, painting,
                                              (dir / "psd-tools").string()};
  // Warms the page cache and writes the parts folder that every timed run replaces.
  const ProgramRun first = RunProgram(lqxgen, import);
  // Without a successful first import nothing is timed, and the function returns before the
  // psd-tools probe.
  if (first.exit_status != 0) {
    std::printf("import: lqxgen failed: %s\n", first.err.c_str());
    return;
  }
  // The probe run both decides whether psd-tools is installed and warms it for the timed runs.
  const bool has_psd_tools = RunProgram(python, psd_tools).exit_status == 0;
  Timing mine;
  Timing theirs;
  // Alternating the two programs spreads any change in machine load over both.
  for (int i = 0; i < runs; ++i) {
    mine.Add(RunProgram(lqxgen, import));
    if (has_psd_tools) theirs.Add(RunProgram(python, psd_tools));
  }
  double load[3] = {};
  getloadavg(load, 3);
  std::printf("%d runs each, alternating; load average %.2f\n", runs, load[0]);
  std::printf("%-34s %9s %9s %9s %9s\n", "", "median ms", "min ms", "peak MiB", "Mpx/s");
  PrintRow("lqxgen PAINTING.psd", mine, made.layer_pixels);
  if (has_psd_tools) {
    PrintRow("psd-tools, every layer to PNG", theirs, made.layer_pixels);
  } else {
    std::printf("psd-tools: skipped, it is not installed (Debian package python3-psd-tools)\n");
  }

  // Peak memory allowed: four canvases of 8-bit RGBA and the painting's own bytes.
  const double canvas = 4.0 * kCharacterWidth * kCharacterHeight;
  // For example, a 1000x1000 canvas is 4,000,000 bytes, so four of them plus a 10 MiB painting
  // allow about 25.3 MiB.
  const double peak_limit = 4 * canvas + static_cast<double>(made.bytes);
  std::printf("\ntargets of the import\n");
  const double median = Median(mine.seconds);
  PrintTarget("import time, seconds", Format("%.2f s", median), "<= 3.00 s", median <= 3.0);
  if (has_psd_tools) {
    // Above 1 when psd-tools is slower; the target asks for it to take at least ten times as long.
    const double ratio = Median(theirs.seconds) / median;
    PrintTarget("psd-tools time / import time", Format("%.1fx", ratio), ">= 10.0x", ratio >= 10);
  }
  PrintTarget("peak memory", Format("%.1f MiB", mine.peak / kMiB),
              Format("<= %.1f MiB", peak_limit / kMiB), mine.peak <= peak_limit);
  fs::remove_all(dir);
}
