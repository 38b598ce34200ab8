// Writes layered paintings for trying the import by hand and timing it:
//   write_test_painting sample SAMPLE_DIR OUT.psd   one layer per picture of a parts folder
//   write_test_painting large OUT.psd                the 2000x3000 character the import is timed on
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "import/test_character.h"
#include "test_support/test_folder.h"

namespace {

int WriteLarge(const std::string& out) {
  WriteFileBytes(out, WritePainting(CharacterPainting()));
  std::printf("%s: %dx%d\n", out.c_str(), kCharacterWidth, kCharacterHeight);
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
