// Draws the program's icon into the repository:
//   draw_icons ICON_FOLDER ICO_FILE
// writes ICON_FOLDER/hicolor/SIZExSIZE/apps/LQXGenerator.png at every theme size and the Windows
// ICO_FILE with the same drawings (the committed ones: packaging/icons and win/LQXGenerator.ico).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "examples/png_writer.h"
#include "packaging/icon/app_icon.h"
#include "packaging/icon/ico_writer.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: draw_icons ICON_FOLDER ICO_FILE\n");
    return 2;
  }
  try {
    const std::filesystem::path icon_folder = argv[1];
    for (const int size : kIconThemeSizes) {
      WriteFile(icon_folder / IconThemePath(size, "LQXGenerator"), EncodePng(DrawAppIcon(size)));
    }
    std::vector<IcoImage> images;
    images.reserve(kWindowsIconSizes.size());
    for (const int size : kWindowsIconSizes) images.push_back({size, EncodePng(DrawAppIcon(size))});
    WriteFile(argv[2], EncodeIco(images));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "draw_icons: %s\n", error.what());
    return 1;
  }
  return 0;
}
