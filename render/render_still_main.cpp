// Writes the frame a document shows at one moment as a PNG, for comparing the renderer with the
// preview page in a browser:
//   render_still DOCUMENT OUT.png SECONDS SYMBOL [--still] [--choose A,B] [--scale F]
//                [--background none]
// SYMBOL is the phoneme sung then, "-" for none.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "render/character_renderer.h"
#include "test_support/test_folder.h"

// Needs at least four arguments: the document, the PNG to write, the moment in seconds and the
// phoneme; anything from the fifth argument on is an option. A usage error exits with 2 and a
// failed render with 1.
int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: render_still DOCUMENT OUT.png SECONDS SYMBOL [--still] "
                 "[--choose A,B] [--scale F] [--background none]\n");
    return 2;
  }
  try {
    RenderSettings settings;
    // Options are read in order, and a value-taking option consumes the next argument. An unknown
    // option, or one missing its value, stops the program with 2 before the document is opened.
    for (int i = 5; i < argc; ++i) {
      const std::string_view option = argv[i];
      const bool has_value = i + 1 < argc;
      if (option == "--still") {
        settings.still = true;
      } else if (option == "--choose" && has_value) {
        std::string names = argv[++i];
        // Splits on commas and drops empty names. "a,,b" gives a and b. The bound start <= size
        // lets the piece after the last comma in: for "a,b", comma becomes size 3 on the second
        // pass, "b" is pushed and start 4 ends the loop.
        for (size_t start = 0; start <= names.size();) {
          const size_t comma = std::min(names.find(',', start), names.size());
          if (comma > start) settings.choose.push_back(names.substr(start, comma - start));
          start = comma + 1;
        }
      } else if (option == "--scale" && has_value) {
        // strtod returns 0 for text that does not start with a number, so a bad scale is not
        // reported here.
        settings.scale = std::strtod(argv[++i], nullptr);
      } else if (option == "--background" && has_value && std::string_view(argv[++i]) == "none") {
        settings.background = std::nullopt;
      } else {
        std::fprintf(stderr, "render_still: unknown option %s\n", argv[i]);
        return 2;
      }
    }
    // The settings are complete before Open, because they are passed into it.
    CharacterRenderer renderer = CharacterRenderer::Open(argv[1], settings);
    const std::string_view symbol = argv[4];
    // frame is a reference handed out by renderer and is used only while renderer is in scope. "-"
    // as the symbol means no phoneme (nullopt).
    const RgbaImage& frame = renderer.Frame(
        renderer.KeyAt(std::strtod(argv[3], nullptr),
                       symbol == "-" ? std::nullopt : std::optional<std::string>(symbol)));
    std::string raw;
    // Builds PNG scanlines: each row starts with the filter-type byte 0 (no filtering), followed
    // by width * 4 RGBA bytes copied straight from the frame.
    for (int32_t y = 0; y < frame.height; ++y) {
      raw += '\0';
      const auto row = frame.rgba.begin() + static_cast<ptrdiff_t>(y) * frame.width * 4;
      raw.append(row, row + static_cast<ptrdiff_t>(frame.width) * 4);
    }
    WriteFileBytes(argv[2], MakePngBytesOf(static_cast<uint32_t>(frame.width),
                                           static_cast<uint32_t>(frame.height), raw));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "render_still: %s\n", e.what());
    return 1;
  }
  return 0;
}
