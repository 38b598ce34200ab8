/*
 * Times CharacterRenderer composing the frames of a ten-second song at three stage sizes, each set
 * against a floor of plain memory copies. MakeCharacter writes a made-up character of twelve
 * soft-edged part pictures and a document that stacks six layers, blinks and swaps mouths. Measure
 * opens that document and turns 300 song times into state keys, dropping each key equal to the one
 * before. It times the first frame alone, then replays every key in each run beside a memcpy of
 * one frame's bytes for each picture in each key. RunRenderBench prints one row per size, then
 * checks the rows that carry a target.
 */
#include "bench/render_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "render/character_renderer.h"
#include "test_support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// A part: a rectangle of one colour, as fractions of the stage, with its alpha inside and a band
// of half that alpha around it, as painted parts have soft edges.
struct PartShape {
  // Also the picture's file name without .png and its Image name in the document.
  const char* name;
  // left and right are fractions of the width, top and bottom of the height; right and bottom are
  // exclusive.
  double left, top, right, bottom;
  uint8_t alpha;
};

// A character as a painting's parts make one: an opaque back, a large body and hair, a blink of
// two pictures, five mouths and a large half-transparent foreground over everything.
constexpr PartShape kParts[] = {
    {"back", 0, 0, 1, 1, 255},
    {"body", 0.1, 0.2, 0.9, 1, 255},
    {"hair", 0.05, 0.02, 0.95, 0.6, 230},
    {"eyes_open", 0.3, 0.3, 0.7, 0.36, 255},
    {"eyes_shut", 0.3, 0.32, 0.7, 0.34, 255},
    {"mouth_a", 0.42, 0.45, 0.58, 0.52, 255},
    {"mouth_i", 0.42, 0.47, 0.58, 0.5, 255},
    {"mouth_u", 0.45, 0.46, 0.55, 0.51, 255},
    {"mouth_e", 0.42, 0.46, 0.58, 0.51, 255},
    {"mouth_o", 0.44, 0.44, 0.56, 0.53, 255},
    {"mouth_n", 0.44, 0.48, 0.56, 0.49, 255},
    {"fore", 0, 0.5, 1, 1, 96},
};

std::string PartPng(const PartShape& part, int width, int height, uint8_t shade) {
  // The soft band is a hundredth of the width and at least one pixel: 2 pixels at 256 wide, 20 at
  // 2000.
  const int band = std::max(1, width / 100);
  // Fractions are truncated: on a 256-wide stage, body spans x 25 to 229, since 0.1 × 256 = 25.6
  // and 0.9 × 256 = 230.4.
  const int left = static_cast<int>(part.left * width),
            right = static_cast<int>(part.right * width);
  const int top = static_cast<int>(part.top * height);
  const int bottom = static_cast<int>(part.bottom * height);
  std::string raw;
  raw.reserve(static_cast<size_t>(width * 4 + 1) * height);
  for (int y = 0; y < height; ++y) {
    // Each row begins with a zero byte, PNG's filter type for an unfiltered row, before its width
    // RGBA pixels.
    raw += '\0';
    for (int x = 0; x < width; ++x) {
      const bool inside = x >= left && x < right && y >= top && y < bottom;
      const bool near =
          x >= left - band && x < right + band && y >= top - band && y < bottom + band;
      // Pixels in the band get half the part's alpha, rounded down, so hair's 230 gives 115;
      // pixels farther out are transparent.
      const uint8_t alpha = inside ? part.alpha : near ? part.alpha / 2 : 0;
      // Red is the part's shade, while green and blue ramp from 0 to 254 across and down the
      // stage.
      const char pixel[4] = {static_cast<char>(shade), static_cast<char>(x * 255 / width),
                             static_cast<char>(y * 255 / height), static_cast<char>(alpha)};
      raw.append(pixel, 4);
    }
  }
  return MakePngBytesOf(static_cast<uint32_t>(width), static_cast<uint32_t>(height), raw);
}

fs::path MakeCharacter(const fs::path& dir, int width, int height) {
  fs::create_directories(dir);
  for (size_t i = 0; i < std::size(kParts); ++i) {
    // Shades step by 20 from 0 to 220 over the twelve parts, so each part has its own red.
    WriteFileBytes((dir / (std::string(kParts[i].name) + ".png")).string(),
                   PartPng(kParts[i], width, height, static_cast<uint8_t>(i * 20)));
  }
  std::string images;
  for (const PartShape& part : kParts) {
    images += "<Image name=\"" + std::string(part.name) + "\" path=\"" + part.name + ".png\"/>";
  }
  fs::path document = dir / "character.lqx";
  // The root set stacks six slots: back, body, hair, the blink animation, the mouth and the
  // foreground. The mouths attach to symbols a, i, M, e and o, with mouth_n as the default.
  WriteFileBytes(
      document.string(),
      "<SingerConfig><Size>" + std::to_string(width) + "," + std::to_string(height) +
          "</Size><RootImageName>root</RootImageName><Images><Set name=\"root\">"
          "<Image index=\"0\" imageName=\"back\"/><Image index=\"1\" imageName=\"body\"/>"
          "<Image index=\"2\" imageName=\"hair\"/><Image index=\"3\" imageName=\"blink\"/>"
          "<Image index=\"4\" imageName=\"mouth\"/><Image index=\"5\" imageName=\"fore\"/></Set>"
          "<Animation name=\"blink\" count=\"33\" interval=\"0.15\">"
          "<Image index=\"0\" imageName=\"eyes_shut\"/><Image index=\"2\" imageName=\"eyes_open\"/>"
          "</Animation>" +
          images +
          "</Images><Mouths><Default imageName=\"mouth_n\"/>"
          "<Attach symbol=\"a\" imageName=\"mouth_a\"/><Attach symbol=\"i\" imageName=\"mouth_i\"/>"
          "<Attach symbol=\"M\" imageName=\"mouth_u\"/><Attach symbol=\"e\" imageName=\"mouth_e\"/>"
          "<Attach symbol=\"o\" imageName=\"mouth_o\"/></Mouths></SingerConfig>");
  return document;
}

struct Figures {
  double frame_ms = 0;  // composing a frame that differs from the one before, the median run
  double floor_ms = 0;  // copying its bytes once a layer
  double first_ms = 0;  // the first frame, composed from nothing
  double open_ms = 0;   // reading the document and decoding its pictures
  int frames = 0;       // distinct frames a run composes
};

// Milliseconds since start, as a fraction.
double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Ten seconds of a song at 30 frames a second, a phoneme every 0.2 s, blinks running.
Figures Measure(const fs::path& document, double scale, int runs) {
  // The trailing null is a stretch with no phoneme, which KeyAt receives as an empty optional.
  static const char* const kSymbols[] = {"a", "i", "M", "e", "o", nullptr};
  Figures figures;
  auto start = std::chrono::steady_clock::now();
  RenderSettings settings;
  settings.scale = scale;
  CharacterRenderer renderer = CharacterRenderer::Open(document.string(), settings);
  figures.open_ms = Since(start);
  std::vector<StateKey> keys;
  // 300 frames make ten seconds at 30 a second.
  for (int k = 0; k < 300; ++k) {
    const double t = k / 30.0;
    // Each symbol lasts 0.2 s, six frames: t = 0.5 gives slot 2, "M", and t = 1.0 gives slot 5, no
    // phoneme, before "a" returns at 1.2 s.
    const char* symbol = kSymbols[static_cast<int>(t / 0.2) % 6];
    StateKey key =
        renderer.KeyAt(t, symbol == nullptr ? std::nullopt : std::optional<std::string>(symbol));
    // A key is dropped only when it equals the one just before it; a state that comes back later
    // is kept, so frames counts changes, not unique states.
    if (keys.empty() || !(keys.back() == key)) keys.push_back(std::move(key));
  }
  figures.frames = static_cast<int>(keys.size());
  start = std::chrono::steady_clock::now();
  // This call is timed on its own, and its key is also the state each run returns to.
  renderer.Frame(keys.front());
  figures.first_ms = Since(start);

  // One frame's RGBA bytes at the renderer's own width and height: 262,144 at 256 x 256.
  const size_t frame_bytes = static_cast<size_t>(renderer.Width()) * renderer.Height() * 4;
  std::vector<uint8_t> from(frame_bytes, 1), to(frame_bytes);
  std::vector<double> frame_runs, floor_runs;
  for (int run = 0; run < runs; ++run) {
    start = std::chrono::steady_clock::now();
    for (size_t i = 1; i < keys.size(); ++i) renderer.Frame(keys[i]);
    // Ending on the first key again makes each run render keys.size() frames and leaves the
    // renderer in the state the next run starts from.
    renderer.Frame(keys.front());
    frame_runs.push_back(Since(start) / static_cast<double>(keys.size()));
    start = std::chrono::steady_clock::now();
    for (const StateKey& key : keys) {
      // The floor makes one memcpy of a whole frame for each picture the key names.
      for (size_t layer = 0; layer < key.pictures.size(); ++layer) {
        std::memcpy(to.data(), from.data(), frame_bytes);
        from[layer % frame_bytes] = to[(layer * 7) % frame_bytes];  // keeps the copies
      }
    }
    floor_runs.push_back(Since(start) / static_cast<double>(keys.size()));
  }
  figures.frame_ms = Median(frame_runs);
  figures.floor_ms = Median(floor_runs);
  return figures;
}

}  // namespace

void RunRenderBench(const fs::path& work, int runs) {
  struct Size {
    const char* label;
    int width, height;
    double scale;
    double target_ms;  // 0: no target (a scaled row shows what scaling adds)
  };
  // Both 2000 x 3000 rows share the render-2000 folder, so the scaled row reuses the character
  // that the full-size row made.
  const Size sizes[] = {{"256 x 256", 256, 256, 1, 2},
                        {"2000 x 3000", 2000, 3000, 1, 20},
                        {"2000 x 3000 x 0.5", 2000, 3000, 0.5, 0}};
  std::printf("\nthe renderer: 10 s of a song at 30 frames a second, 6 layers a frame\n");
  std::printf("%-18s %8s %10s %10s %9s %10s %10s\n", "stage", "frames", "ms/frame", "floor ms",
              "x floor", "first ms", "open ms");
  std::vector<std::pair<const Size*, Figures>> rows;
  for (const Size& size : sizes) {
    const fs::path dir = work / ("render-" + std::to_string(size.width));
    // A character is made only when its document is missing, so a folder left from an earlier run
    // is reused.
    if (!fs::exists(dir / "character.lqx")) MakeCharacter(dir, size.width, size.height);
    const Figures f = Measure(dir / "character.lqx", size.scale, runs);
    std::printf("%-18s %8d %10.3f %10.3f %8.2fx %10.1f %10.1f\n", size.label, f.frames, f.frame_ms,
                f.floor_ms, f.frame_ms / f.floor_ms, f.first_ms, f.open_ms);
    // Flushing shows each row as soon as it is measured, before the slower sizes run.
    std::fflush(stdout);
    // The pointer stays valid because sizes outlives rows.
    rows.emplace_back(&size, f);
  }
  for (const Size& size : sizes) fs::remove_all(work / ("render-" + std::to_string(size.width)));
  for (const auto& [size, f] : rows) {
    // The scaled row has no target and appears only in the table above.
    if (size->target_ms == 0) continue;
    std::printf("  %-52s %9.3f ms %5s%.0f ms  %s\n",
                (std::string("composing a frame, ") + size->label).c_str(), f.frame_ms,
                "<= ", size->target_ms, f.frame_ms <= size->target_ms ? "yes" : "NO");
  }
}
