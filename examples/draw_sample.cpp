// Draws the sample character's part images into a folder:
//   draw_sample FOLDER        (the committed sample lives in examples/sample)

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "examples/png_writer.h"
#include "examples/sample_face.h"

// Takes exactly one argument, the folder; exits with 2 on a wrong argument count and with 1 at the
// first folder or file that cannot be made.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_sample FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  // This overload reports a failure through error instead of throwing, and a folder that already
  // exists is not a failure.
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "draw_sample: cannot create %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  for (const SamplePart& part : DrawSampleParts()) {
    const std::filesystem::path path = folder / part.file_name;
    std::ofstream file(path, std::ios::binary);
    const std::string png = EncodePng(part.picture);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Checked only after the write, so a file that could not be opened is caught here too; files
    // written before a failure stay behind.
    if (!file) {
      std::fprintf(stderr, "draw_sample: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
