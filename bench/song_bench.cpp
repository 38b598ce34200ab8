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

// An UTAU score of kPhonemes / 2 sung notes in UTF-8, a consonant and a vowel each, an eighth
// note at 120 BPM, with a rest every eight notes.
std::string UstText() {
  static const char* const kLyrics[] = {"か", "し", "つ", "ね", "ほ", "ま", "り", "R"};
  std::string text = "[#VERSION]\nUST Version1.2\n[#SETTING]\nTempo=120\nCharset=UTF-8\n";
  for (int n = 0; n < kPhonemes / 2; ++n) {
    text += "[#" + std::to_string(n) + "]\nLength=240\nLyric=" + kLyrics[n % 8] + "\nNoteNum=60\n";
  }
  return text + "[#TRACKEND]\n";
}

// The same notes as a MusicXML score: one part, measures of eight eighth notes.
std::string MusicXmlText() {
  static const char* const kLyrics[] = {"か", "し", "つ", "ね", "ほ", "ま", "り", ""};
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.1\">"
      "<part-list><score-part id=\"P1\"><part-name>Voice</part-name></score-part></part-list>"
      "<part id=\"P1\">\n";
  for (int n = 0; n < kPhonemes / 2; ++n) {
    if (n % 8 == 0) {
      text += "<measure number=\"" + std::to_string(n / 8 + 1) + "\">";
      if (n == 0) text += "<attributes><divisions>2</divisions></attributes><sound tempo=\"120\"/>";
    }
    text += *kLyrics[n % 8] == '\0'
                ? std::string("<note><rest/><duration>1</duration><voice>1</voice></note>")
                : std::string(
                      "<note><pitch><step>C</step><octave>4</octave></pitch>"
                      "<duration>1</duration><voice>1</voice><lyric><syllabic>single"
                      "</syllabic><text>") +
                      kLyrics[n % 8] + "</text></lyric></note>";
    if (n % 8 == 7) text += "</measure>\n";
  }
  if (kPhonemes / 2 % 8 != 0) text += "</measure>\n";
  return text + "</part></score-partwise>\n";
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
      {"UTAU score, 50,000 notes", "song.ust", UstText()},
      {"MusicXML score, 50,000 notes", "song.musicxml", MusicXmlText()},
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
  // The target is for labels; the scores' rows show what reading a score costs beside them.
  for (size_t i = 0; i < 2; ++i)
    PrintTarget("time / floor, " + ratios[i].first, ratios[i].second, 3.0);
}
