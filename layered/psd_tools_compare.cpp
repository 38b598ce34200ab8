// Compares the layered reader's pixels of every layer with those psd_tools_reference.py wrote
// from psd-tools: the same layers in the same order, with the same names, bounds and RGBA bytes.
//   layered_psd_tools_compare REFERENCE_DIR
// Prints one line a painting and the counts; exits 1 when any layer differs.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "layered/psd_reader.h"

namespace {

// One pixel layer as index.tsv lists it; its name holds psd-tools' name as hex text, which Hex
// turns the reader's name into before comparing.
struct ReferenceLayer {
  std::string name;
  LayerRect bounds;
  std::string pixel_file;  // "-" when psd-tools gives no pixels
};

// Two lowercase hex digits per byte, so names compare byte for byte whatever their encoding: "A"
// becomes "41" and a two-byte UTF-8 letter becomes four digits.
std::string Hex(const std::string& text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : text) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Depth first, a group's children in the group's place, so the pixel layers keep the reader's
// order and the groups themselves are left out; the pointers stay valid only while the layers
// passed in live.
void CollectPixelLayers(const std::vector<Layer>& layers, std::vector<const Layer*>& out) {
  for (const Layer& layer : layers) {
    if (layer.is_group) {
      CollectPixelLayers(layer.children, out);
    } else {
      out.push_back(&layer);
    }
  }
}

// Empty when the painting's layers equal psd-tools', else what differs first.
std::string CompareLayers(const std::string& painting, const std::vector<ReferenceLayer>& expected,
                          const std::string& dir) {
  // A FileError from the reader is not caught here, so main counts the painting as refused rather
  // than differing.
  const LayeredFile file = ReadLayeredFile(painting);
  std::vector<const Layer*> layers;
  CollectPixelLayers(file.layers, layers);
  if (layers.size() != expected.size()) {
    return std::to_string(layers.size()) + " pixel layers, psd-tools has " +
           std::to_string(expected.size());
  }
  for (size_t i = 0; i < layers.size(); ++i) {
    const Layer& mine = *layers[i];
    const ReferenceLayer& theirs = expected[i];
    const std::string where = "layer " + std::to_string(i) + " \"" + mine.name + "\"";
    if (Hex(mine.name) != theirs.name) return where + ": psd-tools names it differently";
    // "-" means psd-tools gave no pixels: the reader must have none either, and neither bounds nor
    // bytes are compared.
    if (theirs.pixel_file == "-") {
      if (!mine.rgba.empty()) return where + ": psd-tools has no pixels for it";
      continue;
    }
    const auto& b = theirs.bounds;
    if (mine.bounds.left != b.left || mine.bounds.top != b.top || mine.bounds.right != b.right ||
        mine.bounds.bottom != b.bottom) {
      return where + ": bounds differ";
    }
    const std::string pixels = ReadFileContent(dir + "/" + theirs.pixel_file);
    if (pixels.size() != mine.rgba.size()) return where + ": pixel count differs";
    // The sizes already match, so this stops at the first differing byte and reports both values.
    for (size_t p = 0; p < pixels.size(); ++p) {
      if (static_cast<uint8_t>(pixels[p]) != mine.rgba[p]) {
        return where + ": byte " + std::to_string(p) + " is " + std::to_string(mine.rgba[p]) +
               ", psd-tools reads " + std::to_string(static_cast<uint8_t>(pixels[p]));
      }
    }
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: layered_psd_tools_compare REFERENCE_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::ifstream index(dir + "/index.tsv");
  std::vector<std::string> order;
  std::map<std::string, std::vector<ReferenceLayer>> paintings;
  std::map<std::string, std::string> skipped;
  // Each line is split on tabs. A line with fewer than three fields is dropped; one whose second
  // field is "-" marks the painting skipped with the third field as its reason; a layer line needs
  // eight fields.
  for (std::string line; std::getline(index, line);) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    if (fields.size() < 3) continue;
    // order keeps each painting's first appearance, so results print in index order while the maps
    // are sorted by name.
    if (!paintings.count(fields[0]) && !skipped.count(fields[0])) order.push_back(fields[0]);
    if (fields[1] == "-") {
      skipped[fields[0]] = fields[2];
      continue;
    }
    if (fields.size() < 8) continue;
    ReferenceLayer layer;
    layer.name = fields[2];
    // std::stoi throws on a column that is not a number, and nothing catches it.
    layer.bounds = {std::stoi(fields[4]), std::stoi(fields[3]), std::stoi(fields[6]),
                    std::stoi(fields[5])};
    layer.pixel_file = fields[7];
    paintings[fields[0]].push_back(layer);
  }
  // layers counts only the layers of paintings that came out equal.
  int compared = 0, equal = 0, refused = 0, layers = 0;
  for (const std::string& painting : order) {
    if (skipped.count(painting)) {
      std::printf("skipped  %s: %s\n", painting.c_str(), skipped[painting].c_str());
      continue;
    }
    ++compared;
    std::string difference;
    // Only FileError is caught: the painting counts as refused and the loop goes on.
    try {
      difference = CompareLayers(painting, paintings[painting], dir);
    } catch (const FileError& error) {
      ++refused;
      std::printf("REFUSED  %s: %s\n", painting.c_str(), error.reason().c_str());
      continue;
    }
    if (difference.empty()) {
      ++equal;
      layers += static_cast<int>(paintings[painting].size());
      std::printf("equal    %s\n", painting.c_str());
    } else {
      std::printf("DIFFERS  %s: %s\n", painting.c_str(), difference.c_str());
    }
  }
  // The differ count is derived: 10 compared, 7 equal and 1 refused print 2 differ.
  std::printf(
      "psd-tools comparison: %d paintings compared, %d equal (%d layers), %d differ, "
      "%d refused\n",
      compared, equal, layers, compared - equal - refused, refused);
  // Refused paintings make the status 1 as differing ones do; skipped ones do not count, and a
  // wrong argument count gives 2.
  return equal == compared ? 0 : 1;
}
