/*
 * Times lqxgen's preview page in three rows and prints each against a target. The first row sets
 * the page writer beside a plain generate on a 100,000-picture folder. The second runs the
 * document reader on one element carrying 100,000 and then 200,000 attributes. The third measures
 * the first paint of a 2,000-choice page in headless Chromium. Each row makes its own folder or
 * document under work, takes medians and removes what it made. The Chromium row runs only when a
 * browser is found at one of two fixed paths, and at most three times.
 */
#include "bench/preview_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "test_support/run_program.h"
#include "test_support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// A target is met when the figure is at or under it; the unit is printed after both numbers.
void PrintTarget(const char* what, double figure, const char* unit, double target) {
  std::printf("  %-52s %10.2f%-2s %8s%.2f%-2s  %s\n", what, figure, unit, "<= ", target, unit,
              figure <= target ? "yes" : "NO");
}

// The page writer against the generate on the same 100,000-picture folder: "lqxgen -f FOLDER"
// writes the document, "lqxgen -f --preview FOLDER.lqx" reads it and writes its page.
void PageWriterRow(const std::string& lqxgen, const fs::path& work, int runs) {
  const fs::path dir = work / "chara-page-100k";
  MakeFolder(dir, {"100k", "", 100'000, 10});
  const std::string document = dir.string() + ".lqx";
  const std::vector<std::string> generate = {lqxgen, "-f", dir.string()};
  const std::vector<std::string> page = {lqxgen, "-f", "--preview", document};
  // The untimed generate writes the document the page writer needs, and both untimed runs warm the
  // caches before timing.
  RunChild(generate);
  RunChild(page);
  std::vector<double> generate_times, page_times;
  // Alternating the two commands spreads any change in load over both medians.
  for (int i = 0; i < runs; ++i) {
    generate_times.push_back(RunChild(generate).seconds);
    page_times.push_back(RunChild(page).seconds);
  }
  const double g = Median(generate_times), p = Median(page_times);
  std::printf("%-44s %12.1f ms\n", "generate, 100,000 pictures", g * 1e3);
  std::printf("%-44s %12.1f ms  (page %.1f MiB)\n", "page writer (--preview DOC.lqx), same",
              p * 1e3, static_cast<double>(fs::file_size(dir.string() + ".preview.html")) / kMiB);
  // For example, a 400 ms generate and a 700 ms page give 1.75x, under the 2.0 target.
  PrintTarget("page writer / generate at 100,000 pictures", p / g, "x", 2.0);
  fs::remove_all(dir);
  fs::remove(document);
  fs::remove(dir.string() + ".preview.html");
}

// A document edited by hand with count attributes on one element, read by the page writer.
double ReadAttributes(const std::string& lqxgen, const fs::path& work, int count, int runs) {
  // The document is a single Image element whose extra attributes run a0="0", a1="1" and so on,
  // count of them in all.
  std::string text = "<SingerConfig><Images><Image name=\"x\" path=\"x.png\"";
  for (int i = 0; i < count; ++i)
    text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  text += "/></Images></SingerConfig>";
  const std::string document = (work / ("attributes-" + std::to_string(count) + ".lqx")).string();
  WriteFileBytes(document, text);
  const std::vector<std::string> page = {lqxgen, "-f", "--preview", document};
  std::vector<double> times;
  times.reserve(static_cast<size_t>(runs));
  for (int i = 0; i < runs; ++i) times.push_back(RunChild(page).seconds);
  fs::remove(document);
  return Median(times);
}

void ReaderRow(const std::string& lqxgen, const fs::path& work, int runs) {
  const double small = ReadAttributes(lqxgen, work, 100'000, runs);
  const double large = ReadAttributes(lqxgen, work, 200'000, runs);
  std::printf("%-44s %12.1f ms\n", "page of 100,000 attributes on one element", small * 1e3);
  std::printf("%-44s %12.1f ms\n", "page of 200,000 attributes on one element", large * 1e3);
  // Linear reading doubles; a quadratic one would take four times as long.
  PrintTarget("time growth 100,000 -> 200,000 attributes", large / small, "x", 2.5);
}

std::optional<std::string> FindChromium() {
  // The first of these two paths that exists is used, and nowhere else is searched.
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (fs::exists(path)) return std::string(path);
  }
  return std::nullopt;
}

// The milliseconds from the page's start to the paint of the character and its controls, as the
// page marks it in data-controls-painted-ms, or nothing when the dump holds no mark.
std::optional<double> PaintedMs(const std::string& chromium, const fs::path& page,
                                const fs::path& profile) {
  fs::remove_all(profile);
  // The profile is cleared before and after, so each run starts with no stored browser state and
  // leaves none behind. The timeout program stops the browser after 300 seconds.
  const ProgramRun run =
      RunProgram("/usr/bin/timeout",
                 {"300", chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--user-data-dir=" + profile.string(), "--allow-file-access-from-files",
                  "--window-size=1200,900", "--dump-dom", "file://" + page.string()});
  fs::remove_all(profile);
  const std::string key = "data-controls-painted-ms=\"";
  const size_t at = run.out.find(key);
  if (at == std::string::npos) return std::nullopt;
  // atof reads the number right after the opening quote: a dump holding
  // data-controls-painted-ms="812.5" gives 812.5.
  return std::atof(run.out.c_str() + at + key.size());
}

void FirstPaintRow(const std::string& lqxgen, const fs::path& work, int runs) {
  const std::optional<std::string> chromium = FindChromium();
  if (!chromium) {
    std::printf("first paint of 2,000 choices: skipped, chromium is not installed\n");
    return;
  }
  // 2,000 variations in 10 groups, each a real picture with a real preview.
  const fs::path dir = work / "chara-2000-choices";
  MakeFolder(dir, {"2,000 choices", "", 17 + 2 * 2'000, 10}, MakePngBytes(480, 640));
  RunChild({lqxgen, "-f", "--preview", dir.string()});
  const fs::path page = dir.string() + ".preview.html";
  std::vector<double> painted;
  // Each browser run is slow, so at most three are made whatever runs says.
  for (int i = 0; i < std::min(runs, 3); ++i) {
    if (const std::optional<double> ms = PaintedMs(*chromium, page, work / "chromium-profile")) {
      // Runs whose dump lacks the mark are left out, so the median and the printed count cover
      // only runs that were marked.
      painted.push_back(*ms);
    }
  }
  if (painted.empty()) {
    std::printf("first paint of 2,000 choices: the page set no paint mark\n");
  } else {
    std::printf("%-44s %12.0f ms  (%zu runs)\n", "first paint, 2,000 choices (headless Chromium)",
                Median(painted), painted.size());
    // The median is in milliseconds and the target in seconds: 2,400 ms prints 2.40 s against
    // 3.00.
    PrintTarget("first paint of a 2,000-choice character, seconds", Median(painted) / 1e3, "s",
                3.0);
  }
  fs::remove_all(dir);
  fs::remove(dir.string() + ".lqx");
  fs::remove(page);
}

}  // namespace

void RunPreviewBench(const std::string& lqxgen, const fs::path& work, int runs) {
  std::printf("\nthe preview page\n");
  // Each row removes its own files before the next row starts.
  PageWriterRow(lqxgen, work, runs);
  ReaderRow(lqxgen, work, runs);
  FirstPaintRow(lqxgen, work, runs);
}
