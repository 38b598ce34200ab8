// Writes layered paintings for trying the import by hand and timing it:
//   write_test_painting sample SAMPLE_DIR OUT.psd   one layer per picture of a parts folder
//   write_test_painting large OUT.psd                2000x3000, 60 layers in painters' groups
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "import/test_painting.h"
#include "test_support/test_folder.h"

namespace {

// A soft-edged blob of one colour, canvas-sized, like a part a painter draws.
TestPicture Blob(int32_t width, int32_t height, int seed) {
  TestPicture picture{width, height, std::vector<uint8_t>(size_t(width) * height * 4, 0)};
  const int cx = (seed * 7919) % width;
  const int cy = (seed * 104729) % height;
  const int radius = 150 + (seed * 37) % 400;
  for (int32_t y = std::max(0, cy - radius); y < std::min(height, cy + radius); ++y) {
    for (int32_t x = std::max(0, cx - radius); x < std::min(width, cx + radius); ++x) {
      const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      if (d2 >= radius * radius) continue;
      uint8_t* p = &picture.rgba[(size_t(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(seed * 40 + x / 8);
      p[1] = static_cast<uint8_t>(seed * 90 + y / 8);
      p[2] = static_cast<uint8_t>(seed * 13);
      p[3] = d2 > (radius - 8) * (radius - 8) ? 128 : 255;
    }
  }
  return picture;
}

int WriteLarge(const std::string& out) {
  const int32_t width = 2000;
  const int32_t height = 3000;
  TestPainting painting;
  painting.width = width;
  painting.height = height;
  int seed = 1;
  auto& layers = painting.layers;
  for (int i = 0; i < 20; ++i)
    layers.push_back(TestPictureLayer("body " + std::to_string(i), Blob(width, height, seed++)));
  std::vector<TestLayer> eyes;
  for (const char* name : {"*閉じ", "*半目", "*開き"})
    eyes.push_back(
        TestPictureLayer(name, Blob(width, height, seed++), std::string(name) != "*開き"));
  eyes.push_back(TestPictureLayer("白目", Blob(width, height, seed++)));
  AppendTestGroup(layers, "!目", eyes);
  std::vector<TestLayer> mouths;
  for (const char* name : {"*あ", "*い", "*う", "*え", "*お", "*ん"})
    mouths.push_back(TestPictureLayer(name, Blob(width, height, seed++), true));
  AppendTestGroup(layers, "!口", mouths);
  for (int g = 0; g < 4; ++g) {
    std::vector<TestLayer> choices;
    choices.reserve(4);
    for (int c = 0; c < 4; ++c) {
      choices.push_back(TestPictureLayer(c == 0 ? "*通常" : "*choice" + std::to_string(c),
                                         Blob(width, height, seed++), c != 0));
    }
    AppendTestGroup(layers, "set" + std::to_string(g), choices);
  }
  for (int i = 0; i < 13; ++i)
    layers.push_back(TestPictureLayer("hair " + std::to_string(i), Blob(width, height, seed++)));
  WriteFileBytes(out, WritePainting(painting));
  std::printf("%s: %dx%d, %d layers\n", out.c_str(), width, height, seed - 1);
  return 0;
}

int WriteSample(const std::string& dir, const std::string& out) {
  WriteFileBytes(out, WritePainting(PaintingOfPartsFolder(dir)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "large") return WriteLarge(args[1]);
  if (args.size() == 3 && args[0] == "sample") return WriteSample(args[1], args[2]);
  std::fprintf(stderr, "usage: write_test_painting sample SAMPLE_DIR OUT.psd | large OUT.psd\n");
  return 2;
}
