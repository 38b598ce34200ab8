// Writes a small character folder for the real-window test: make_window_fixture FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "test_support/test_folder.h"

int main(int argc, char* argv[]) {
  // Exactly one argument, the folder, is accepted; any other count prints the usage and exits with
  // 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_window_fixture FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::filesystem::create_directories(folder);
  const struct {
    const char* name;
    uint32_t width, height;
  } pictures[] = {
      {"base.png", 64, 48},      {"eye_open.png", 8, 8}, {"eye_thin.png", 8, 8},
      {"eye_close.png", 8, 8},   {"mouth_a.png", 8, 8},  {"mouth_n.png", 8, 8},
      {"hair_long_p.png", 8, 8},
  };
  for (const auto& picture : pictures) {
    // Each entry is written straight under the folder with the bytes MakePngBytes gives for its
    // listed size: a 64x48 base and six 8x8 parts.
    WriteFileBytes(folder + "/" + picture.name, MakePngBytes(picture.width, picture.height));
  }
  return 0;
}
