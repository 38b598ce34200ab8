#include "bench/song_bench.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "test_support/test_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPhonemes = 100'000;

// A song of kPhonemes phonemes over about three hours: consonant and vowel pairs with a pause
// every eight syllables, 100 ns units. Full-context labels carry the context a synthesiser
// writes around the phoneme.
std::string LabelText(bool full_context) {
  // Each syllable: a consonant of 60 ms and a vowel of 150 ms; a pause of 150 ms.
  static const char* const kSyllables[][2] = {{"k", "a"}, {"s", "i"}, {"t", "u"}, {"n", "e"},
                                              {"h", "o"}, {"m", "a"}, {"r", "i"}, {"pau", nullptr}};
  std::string text;
  long long tick = 0;
  for (int written = 0, s = 0; written < kPhonemes; ++s) {
    const auto& syllable = kSyllables[s % 8];
    for (int p = 0; p < 2 && syllable[p] != nullptr && written < kPhonemes; ++p, ++written) {
      const std::string phoneme = syllable[p];
      const long long length = p == 0 && syllable[1] != nullptr ? 600'000 : 1'500'000;
      text += std::to_string(tick) + " " + std::to_string(tick + length) + " ";
      text += full_context ? "xx^xx-" + phoneme + "+xx=xx/A:1_2_3/B:xx-xx_xx/C:4_5+6" : phoneme;
      text += "\n";
      tick += length;
    }
  }
  return text;
}

struct SongShape {
  const char* label;
  const char* file;
  std::string text;
};

void PrintTarget(const std::string& what, double figure, double target) {
  std::printf("  %-52s %10.2fx %8s%.2fx  %s\n", what.c_str(), figure, "<= ", target,
              figure <= target ? "yes" : "NO");
}

}  // namespace

void RunSongBench(const std::string& lqxgen, const std::string& lines_floor, const fs::path& work,
                  int runs) {
  std::printf("\nthe song's mouth track, %d phonemes (lqxgen --song FILE --timeline)\n", kPhonemes);
  std::printf("%-34s %10s %10s %10s %9s %9s\n", "song", "median ms", "min ms", "floor ms",
              "x floor", "file MiB");
  const SongShape shapes[] = {
      {"mono label", "song-mono.lab", LabelText(false)},
      {"full-context label", "song-full.lab", LabelText(true)},
  };
  std::vector<std::pair<std::string, double>> ratios;
  for (const SongShape& shape : shapes) {
    const fs::path file = work / shape.file;
    WriteFileBytes(file.string(), shape.text);
    const std::vector<std::string> tool = {lqxgen, "--song", file.string(), "--timeline"};
    const std::vector<std::string> floor = {lines_floor, file.string()};
    RunChild(tool);  // warms the page cache; not counted
    std::vector<double> tool_times, floor_times;
    for (int i = 0; i < runs; ++i) {
      tool_times.push_back(RunChild(tool).seconds);
      floor_times.push_back(RunChild(floor).seconds);
    }
    const double t = Median(tool_times), f = Median(floor_times);
    double fastest = tool_times.front();
    for (const double s : tool_times) fastest = std::min(fastest, s);
    std::printf("%-34s %10.1f %10.1f %10.1f %8.2fx %9.1f\n", shape.label, t * 1e3, fastest * 1e3,
                f * 1e3, t / f, static_cast<double>(shape.text.size()) / kMiB);
    ratios.emplace_back(shape.label, t / f);
    fs::remove(file);
  }
  for (const auto& [label, ratio] : ratios) PrintTarget("time / floor, " + label, ratio, 3.0);
}
