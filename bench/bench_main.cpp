// Measures lqxgen on large generated character folders against lqx_bench_floor, the least work
// the same job needs (list the folder, keep the PNG names, sort them, save a file of the
// document's size with fsync and rename), run on the same folder in the same run. The two
// alternate run by run so that a busy machine's drift falls on both alike, and times are
// reported as ratios to the floor. Prints the figures and a table of targets; it never fails on
// a figure, only when something cannot run.
//
//   lqx_bench LQXGEN [WORKDIR] [RUNS] [preview | import | song | render | clip | ROWS]
//   (preview: the preview page's rows only; import: the import's row only; song: the song's
//   rows only; render: the renderer's rows only; clip: the clips' rows only; ROWS: only the
//   folders whose label holds that text, such as "100k" or "Japanese", and no other rows)

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/clip_bench.h"
#include "bench/import_bench.h"
#include "bench/preview_bench.h"
#include "bench/render_bench.h"
#include "bench/song_bench.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  Shape shape;
  double tool_median = 0, tool_min = 0, tool_max = 0, floor_median = 0;
  double tool_peak = 0, floor_peak = 0;  // bytes, the largest over the runs
  uintmax_t document_bytes = 0;
  uintmax_t name_bytes = 0;

  double TimeRatio() const { return tool_median / floor_median; }
  // Memory allowed whatever the document's size: a fixed allowance plus the names held twice.
  double PeakLimit() const { return 16 * kMiB + 2 * static_cast<double>(name_bytes); }
};

Result Measure(const std::string& lqxgen, const std::string& floor, const fs::path& work,
               const Shape& shape, int runs) {
  const fs::path dir = work / (std::string("chara-") + shape.label);
  Result result{shape};
  result.name_bytes = MakeFolder(dir, shape);
  const std::string document = dir.string() + ".lqx";
  const std::vector<std::string> tool_command = {lqxgen, "-f", dir.string()};

  // Warms the page cache and learns the size the floor must write; not counted.
  RunChild(tool_command);
  result.document_bytes = fs::file_size(document);
  const std::vector<std::string> floor_command = {floor, dir.string(), document,
                                                  std::to_string(result.document_bytes)};
  RunChild(floor_command);
  // The new folder's files and the first documents go to the disk now, not during the timed
  // runs, where that writing would slow whichever run it happened to fall in.
  sync();

  // Both write the same document path, so both replace an existing file every time.
  std::vector<double> tool, floor_times;
  for (int i = 0; i < runs; ++i) {
    const RunFigures t = RunChild(tool_command);
    tool.push_back(t.seconds);
    result.tool_peak = std::max(result.tool_peak, t.peak_bytes);
    const RunFigures f = RunChild(floor_command);
    floor_times.push_back(f.seconds);
    result.floor_peak = std::max(result.floor_peak, f.peak_bytes);
  }
  result.tool_median = Median(tool);
  result.tool_min = *std::min_element(tool.begin(), tool.end());
  result.tool_max = *std::max_element(tool.begin(), tool.end());
  result.floor_median = Median(floor_times);
  fs::remove_all(dir);
  fs::remove(document);
  return result;
}

const char* Met(bool met) { return met ? "yes" : "NO"; }

void PrintTarget(const std::string& what, const std::string& figure, const std::string& target,
                 bool met) {
  std::printf("  %-44s %12s %14s  %s\n", what.c_str(), figure.c_str(), target.c_str(), Met(met));
}

std::string Format(const char* format, double value) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), format, value);
  return text.data();
}

// Every 100,000-entry folder gets the time and memory targets; every family with a 10,000- and a
// 100,000-entry folder gets the growth target.
void PrintTargets(const std::vector<Result>& results) {
  constexpr double kTimeTarget = 1.5;
  constexpr double kGrowthTarget = 11.0;
  std::vector<const Result*> large;
  for (const Result& r : results) {
    if (r.shape.entries == 100'000) large.push_back(&r);
  }
  std::printf("\ntargets at 100,000 entries\n");
  std::printf("  %-44s %12s %14s  %s\n", "", "figure", "target", "met");
  for (const Result* r : large) {
    PrintTarget(std::string("time / floor, ") + r->shape.label, Format("%.2fx", r->TimeRatio()),
                Format("<= %.2fx", kTimeTarget), r->TimeRatio() <= kTimeTarget);
  }
  for (const Result* r : large) {
    PrintTarget(std::string("peak memory, ") + r->shape.label,
                Format("%.1f MiB", r->tool_peak / kMiB),
                Format("<= %.1f MiB", r->PeakLimit() / kMiB), r->tool_peak <= r->PeakLimit());
  }
  for (const Result* big : large) {
    const auto small = std::find_if(results.begin(), results.end(), [&](const Result& r) {
      return r.shape.entries == 10'000 && std::string_view(r.shape.family) == big->shape.family;
    });
    if (small == results.end()) continue;
    const double growth = big->tool_median / small->tool_median;
    PrintTarget(std::string("time growth 10k -> 100k, ") + big->shape.family,
                Format("%.2fx", growth), Format("<= %.0fx", kGrowthTarget),
                growth <= kGrowthTarget);
    // The growth compares runs made minutes apart, so drift does not cancel; the floor's own
    // growth over the same folders shows how much of it the machine accounts for.
    std::printf("  (the floor grew %.2fx over the same folders)\n",
                big->floor_median / small->floor_median);
  }
}

void Run(const std::string& lqxgen, const std::string& floor, const fs::path& work, int runs,
         std::string_view rows) {
  // Labels read "groups x entries per group"; each variation is two entries.
  using enum NameStyle;
  const Shape shapes[] = {
      {"1k: 10 x 100", "10 groups", 1'000, 10},
      {"10k: 10 x 1,000", "10 groups", 10'000, 10},
      {"10k: 1,000 x 10", "10 entries per group", 10'000, 1'000},
      {"100k: 10 x 10,000", "10 groups", 100'000, 10},
      {"100k: 10,000 x 10", "10 entries per group", 100'000, 10'000},
      {"10k: long names", "long names", 10'000, 10, kLongPadded},
      {"100k: long names", "long names", 100'000, 10, kLongPadded},
      {"10k: Japanese names", "Japanese names", 10'000, 10, kJapanese},
      {"100k: Japanese names", "Japanese names", 100'000, 10, kJapanese},
      {"100k: with warnings", "with warnings", 100'000, 10, kShort, Trouble::kWarnings},
      {"real size: 20 parts", "2000x3000 parts", 20, 1, kShort, Trouble::kNone, 2000, 3000},
  };
  double load[3] = {};
  getloadavg(load, 3);
  std::printf("lqxgen %s\nfloor  %s\n%d runs each, alternating; load average %.2f\n\n",
              lqxgen.c_str(), floor.c_str(), runs, load[0]);
  std::printf("%-20s %9s %17s %9s %8s %9s %9s %9s %9s\n", "folder (groups x n)", "lqxgen ms",
              "spread ms", "floor ms", "x floor", "peak MiB", "floor MiB", "doc MiB", "names MiB");
  std::vector<Result> results;
  for (const Shape& shape : shapes) {
    if (!rows.empty() && std::string_view(shape.label).find(rows) == std::string_view::npos) {
      continue;
    }
    const Result r = Measure(lqxgen, floor, work, shape, runs);
    results.push_back(r);
    std::printf("%-20s %9.1f %8.1f..%-8.1f %9.1f %8.2f %9.1f %9.1f %9.2f %9.2f\n", shape.label,
                r.tool_median * 1e3, r.tool_min * 1e3, r.tool_max * 1e3, r.floor_median * 1e3,
                r.TimeRatio(), r.tool_peak / kMiB, r.floor_peak / kMiB,
                static_cast<double>(r.document_bytes) / kMiB,
                static_cast<double>(r.name_bytes) / kMiB);
    std::fflush(stdout);
  }
  PrintTargets(results);
  if (rows.empty()) {
    RunPreviewBench(lqxgen, work, runs);
    RunImportBench(lqxgen, work, runs);
    RunSongBench(lqxgen, LQX_BENCH_LINES_FLOOR, work, runs);
    RunRenderBench(work, runs);
    RunClipBench(lqxgen, work, runs);
  }
  getloadavg(load, 3);
  std::printf("\nload average at the end %.2f\n", load[0]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: lqx_bench LQXGEN [WORKDIR] [RUNS] [preview | import | song | render | "
                 "clip | ROWS]\n");
    return 2;
  }
  try {
    const std::string lqxgen = fs::absolute(argv[1]).string();
    const fs::path work = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "lqx-bench";
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    fs::create_directories(work);
    const std::string_view rows = argc > 4 ? argv[4] : "";
    if (rows == "preview") {
      RunPreviewBench(lqxgen, work, runs);
    } else if (rows == "import") {
      RunImportBench(lqxgen, work, runs);
    } else if (rows == "song") {
      RunSongBench(lqxgen, LQX_BENCH_LINES_FLOOR, work, runs);
    } else if (rows == "render") {
      RunRenderBench(work, runs);
    } else if (rows == "clip") {
      RunClipBench(lqxgen, work, runs);
    } else {
      Run(lqxgen, LQX_BENCH_FLOOR, work, runs, rows);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lqx_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
