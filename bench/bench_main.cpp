// Measures lqxgen on large generated character folders against a floor measured on the same
// folder in the same run (listing its PNG names, sorting them and writing a file of the
// document's size), so that figures are ratios and a busy machine's noise mostly cancels out.
//
//   lqx_bench LQXGEN [WORKDIR] [RUNS]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support/test_folder.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
  const char* label;
  int entries;  // PNG files in the folder
  int groups;   // variation groups
};

struct RunFigures {
  double seconds = 0;
  long peak_kib = 0;
};

// Runs argv to completion; wall time and the child's peak resident set size.
RunFigures RunChild(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto stop = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "lqx_bench: %s failed\n", argv[0].c_str());
    std::exit(1);
  }
  return {std::chrono::duration<double>(stop - start).count(), usage.ru_maxrss};
}

void Touch(const fs::path& path) { WriteFileBytes(path.string(), ""); }

// A character folder: a real base picture, fore layer, both blink sets, the mouth shapes with a
// preview, and variations (a layer and its preview picture) spread evenly over the groups.
void MakeFolder(const fs::path& dir, const Shape& shape) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteFileBytes((dir / "base.png").string(), MakePngBytes(480, 640));
  const char* fixed[] = {"fore.png",        "eye_open.png",   "eye_thin.png",  "eye_close.png",
                         "eye_dark.png",    "eye_thindark.png", "eye_open_p.png", "eye_dark_p.png",
                         "mouth_a.png",     "mouth_i.png",    "mouth_u.png",   "mouth_e.png",
                         "mouth_o.png",     "mouth_n.png",    "mouth_normal_p.png"};
  int made = 1;
  for (const char* name : fixed) Touch(dir / name), ++made;
  const int variations = (shape.entries - made) / 2;
  for (int v = 0; v < variations; ++v) {
    const std::string stem = "part" + std::to_string(v % shape.groups) + "_state" + std::to_string(v);
    Touch(dir / (stem + ".png"));
    Touch(dir / (stem + "_p.png"));
    made += 2;
  }
  for (int extra = 0; made < shape.entries; ++extra, ++made) {
    Touch(dir / ("layer" + std::to_string(extra) + ".png"));
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Result {
  Shape shape;
  double tool_median = 0, tool_min = 0, tool_max = 0, floor_median = 0;
  long peak_kib = 0;
  uintmax_t document_bytes = 0;
};

Result Measure(const std::string& lqxgen, const fs::path& work, const Shape& shape, int runs) {
  const fs::path dir = work / (std::string("chara-") + shape.label);
  MakeFolder(dir, shape);
  const std::string document = dir.string() + ".lqx";
  const std::string copy = (work / "floor-copy.lqx").string();
  const std::string floor_command = "find '" + dir.string() +
                                    "' -maxdepth 1 -iname '*.png' -printf '%f\\n' | LC_ALL=C sort"
                                    " >/dev/null && cat '" + document + "' > '" + copy + "'";
  Result result{shape};
  std::vector<double> tool, floor;
  RunChild({lqxgen, "-f", dir.string()});  // warm the page cache; not counted
  for (int i = 0; i < runs; ++i) {
    const RunFigures figures = RunChild({lqxgen, "-f", dir.string()});
    tool.push_back(figures.seconds);
    result.peak_kib = std::max(result.peak_kib, figures.peak_kib);
    floor.push_back(RunChild({"sh", "-c", floor_command}).seconds);
  }
  result.tool_median = Median(tool);
  result.tool_min = *std::min_element(tool.begin(), tool.end());
  result.tool_max = *std::max_element(tool.begin(), tool.end());
  result.floor_median = Median(floor);
  result.document_bytes = fs::file_size(document);
  fs::remove_all(dir);
  fs::remove(document);
  fs::remove(copy);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: lqx_bench LQXGEN [WORKDIR] [RUNS]\n");
    return 2;
  }
  const std::string lqxgen = fs::absolute(argv[1]).string();
  const fs::path work = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "lqx-bench";
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  fs::create_directories(work);

  const Shape shapes[] = {
      {"1k", 1'000, 10},
      {"10k-10groups", 10'000, 10},
      {"10k-1000groups", 10'000, 1'000},
      {"100k-10groups", 100'000, 10},
      {"100k-10000groups", 100'000, 10'000},
  };
  std::printf("lqxgen %s, %d runs each (median; spread = min..max)\n\n", lqxgen.c_str(), runs);
  std::printf("%-18s %8s %8s %9s %17s %9s %8s %9s %9s %9s %6s\n", "folder", "entries", "groups",
              "lqxgen ms", "spread ms", "floor ms", "x floor", "peak MiB", "doc MiB",
              "limit MiB", "memory");
  std::vector<Result> results;
  for (const Shape& shape : shapes) {
    const Result r = Measure(lqxgen, work, shape, runs);
    results.push_back(r);
    const double peak_mib = static_cast<double>(r.peak_kib) / 1024.0;
    const double doc_mib = static_cast<double>(r.document_bytes) / (1024.0 * 1024.0);
    const double limit_mib = 4 * doc_mib + 16;
    std::printf("%-18s %8d %8d %9.1f %8.1f..%-8.1f %9.1f %8.2f %9.1f %9.2f %9.1f %6s\n",
                shape.label, shape.entries, shape.groups, r.tool_median * 1e3, r.tool_min * 1e3,
                r.tool_max * 1e3, r.floor_median * 1e3, r.tool_median / r.floor_median, peak_mib,
                doc_mib, limit_mib, peak_mib <= limit_mib ? "ok" : "OVER");
    std::fflush(stdout);
  }
  std::printf("\ngrowth from 10,000 to 100,000 entries (target at most 12x; 3x floor at 100,000)\n");
  std::printf("  10 groups:     %.2fx\n", results[3].tool_median / results[1].tool_median);
  std::printf("  many groups:   %.2fx\n", results[4].tool_median / results[2].tool_median);
  return 0;
}
