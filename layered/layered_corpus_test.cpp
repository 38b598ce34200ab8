// Reads every painting of the shared corpus of files written by painting programs: each is read
// or refused with one line, and the composite of every file read matches the composite the file
// stores, or the reader warns about what it cannot draw. Needs ../shared/layered.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_error.h"
#include "layered/layer_compositor.h"
#include "layered/psd_reader.h"

namespace {

// The corpus path is fixed when the test is built; the test skips itself when that directory is
// absent.
const std::filesystem::path kCorpus = LQX_LAYERED_CORPUS;

std::vector<std::filesystem::path> CorpusFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus)) {
    const auto ext = entry.path().extension();
    // Extensions are compared exactly, so only lower-case ".psd" and ".psb" files are picked.
    if (ext == ".psd" || ext == ".psb") files.push_back(entry.path());
  }
  // Sorting gives a stable order to the printed lines whatever order the directory walk returns.
  std::sort(files.begin(), files.end());
  return files;
}

// Both pictures flattened over white, as the stored composite is kept: the share of pixels whose
// channels are all within 2 of 255.
double ShareWithin2(const RgbaImage& mine, const std::vector<uint8_t>& stored, int& worst) {
  size_t close = 0;
  // The pixel count comes from the stored composite; mine is read at the same offsets.
  const size_t pixels = stored.size() / 4;
  worst = 0;
  for (size_t i = 0; i < pixels; ++i) {
    bool ok = true;
    for (int c = 0; c < 3; ++c) {
      auto over_white = [&](const uint8_t* p) {
        // Rounded channel over white: value 0 at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127
        // in integer division.
        return (p[c] * p[3] + 255 * (255 - p[3]) + 127) / 255;
      };
      const int d = std::abs(over_white(&mine.rgba[i * 4]) - over_white(&stored[i * 4]));
      worst = std::max(worst, d);
      ok &= d <= 2;
    }
    // A pixel counts as close only when all three channels are within 2; worst still tracks the
    // largest gap of any channel.
    close += ok;
  }
  // An empty picture counts as a full match instead of dividing by zero.
  return pixels == 0 ? 1.0 : static_cast<double>(close) / static_cast<double>(pixels);
}

TEST(LayeredCorpus, EveryFileIsReadOrRefusedAndMatchesItsCompositeOrWarns) {
  if (!std::filesystem::is_directory(kCorpus)) {
    GTEST_SKIP() << "needs the shared corpus of paintings at " << kCorpus;
  }
  int read = 0, matched = 0, warned = 0, refused = 0, not_compared = 0;
  for (const auto& path : CorpusFiles()) {
    const std::string name = std::filesystem::relative(path, kCorpus).string();
    const auto start = std::chrono::steady_clock::now();
    LayeredFile file;
    try {
      file = ReadLayeredFile(path.string());
    } catch (const FileError& error) {
      ++refused;
      // A refusal must be reported as a single line.
      EXPECT_EQ(error.reason().find('\n'), std::string::npos) << name;
      std::printf("refused  %s: %s\n", name.c_str(), error.reason().c_str());
      continue;
    }
    ++read;
    const RgbaImage mine = ComposeVisibleLayers(file);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The 20-second bound covers both the read and the composite.
    EXPECT_LT(seconds, 20.0) << name;
    int shown_warnings = 0;
    for (const auto& warning : file.warnings) shown_warnings += warning.in_visible_tree;
    // Files without layers or without a real stored composite are counted and reported but never
    // compared.
    if (file.layers.empty() || !file.has_composite) {
      ++not_compared;
      std::printf("read     %s: %s\n", name.c_str(),
                  file.layers.empty() ? "no layers" : "no real stored composite");
      continue;
    }
    int worst = 0;
    const double share = ShareWithin2(mine, file.composite, worst);
    // 0.999 lets one pixel in a thousand differ, so a 1000 x 1000 canvas may have 1000 pixels off.
    if (share >= 0.999) {
      ++matched;
      std::printf("matched  %s (%.3f%% within 2)\n", name.c_str(), share * 100);
    } else {
      ++warned;
      std::printf("differs  %s (%.3f%% within 2, max %d), %d warnings%s\n", name.c_str(),
                  share * 100, worst, shown_warnings, shown_warnings ? "" : ": NOT WARNED");
      for (const auto& warning : file.warnings) {
        if (warning.in_visible_tree) {
          std::printf("           %s\n", warning.message.English().c_str());
        }
      }
      // Only warnings on layers whose groups are all visible count, since only those can change
      // the full composite.
      EXPECT_GT(shown_warnings, 0) << name << " differs from its stored composite unwarned";
    }
  }
  std::printf(
      "layered corpus: %d files read (%d matched, %d warned, %d not compared), %d refused\n", read,
      matched, warned, not_compared, refused);
}

}  // namespace
