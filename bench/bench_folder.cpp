#include "bench/bench_folder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "test_support/run_program.h"
#include "test_support/test_folder.h"

namespace fs = std::filesystem;

RunFigures RunChild(const std::vector<std::string>& argv) {
  const ProgramRun run =
      RunProgram(argv[0], std::vector<std::string>(argv.begin() + 1, argv.end()));
  if (run.exit_status != 0) {
    std::string command;
    for (const std::string& a : argv) command += (command.empty() ? "" : " ") + a;
    throw std::runtime_error(command + " failed (status " + std::to_string(run.exit_status) +
                             "): " + run.err);
  }
  return {run.seconds, run.peak_bytes};
}

namespace {

// Creates name in dir holding bytes; returns the bytes of its name.
uintmax_t Touch(const fs::path& dir, const std::string& name, const std::string& bytes = "") {
  WriteFileBytes((dir / name).string(), bytes);
  return name.size();
}

std::string Padded(int number, int digits) {
  std::string text = std::to_string(number);
  return std::string(static_cast<size_t>(std::max(0, digits - static_cast<int>(text.size()))),
                     '0') +
         text;
}

// The group and state of variation v in group g.
std::string StemOf(NameStyle style, int g, int v) {
  switch (style) {
    case NameStyle::kLongPadded:
      return "group" + Padded(g, 5) + "_state" + Padded(v, 6);
    case NameStyle::kJapanese:
      return "髪" + std::to_string(g) + "_表情" + std::to_string(v);
    case NameStyle::kShort:
      break;
  }
  return "part" + std::to_string(g) + "_state" + std::to_string(v);
}

// A part as a painting gives it: transparent but for a band in its middle third, painted with
// noise that does not compress, so that reading the file whole costs what a real part costs.
std::string MakePaintedPng(int width, int height) {
  const size_t row_bytes = 1 + static_cast<size_t>(width) * 4;
  std::string raw(static_cast<size_t>(height) * row_bytes, '\0');
  uint32_t state = 12345;
  for (int y = height / 3; y < 2 * height / 3; ++y) {
    char* row = raw.data() + static_cast<size_t>(y) * row_bytes + 1;
    for (int x = width / 4; x < 3 * width / 4; ++x) {
      state = state * 1664525u + 1013904223u;
      std::memcpy(row + static_cast<size_t>(x) * 4, &state, 4);
    }
  }
  return MakePngBytesOf(static_cast<uint32_t>(width), static_cast<uint32_t>(height), raw);
}

}  // namespace

uintmax_t MakeFolder(const fs::path& dir, const Shape& shape, const std::string& variation_bytes) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const bool painted = shape.width != 480 || shape.height != 640;
  const std::string picture =
      painted ? MakePaintedPng(shape.width, shape.height) : MakePngBytes(480, 640);
  const char* fixed[] = {
      "base.png",         "fore.png",          "eye_open.png",   "eye_thin.png",   "eye_close.png",
      "eye_dark.png",     "eye_thindark.png",  "eye_open_p.png", "eye_dark_p.png", "mouth_a.png",
      "mouth_i.png",      "mouth_u.png",       "mouth_e.png",    "mouth_o.png",    "mouth_n.png",
      "mouth_normal.png", "mouth_normal_p.png"};
  uintmax_t name_bytes = 0;
  int made = 0;
  for (const char* name : fixed) {
    WriteFileBytes((dir / name).string(), picture);
    name_bytes += std::string_view(name).size();
    ++made;
  }
  // A real picture of the base's size, a few hundred bytes: every picture is opened to compare
  // its size, so the folder must hold what a user's does.
  const std::string& layer = variation_bytes.empty() ? picture : variation_bytes;
  if (shape.trouble == Trouble::kWarnings) {
    name_bytes += Touch(dir, "nolayer_state_p.png", layer);  // its layer is missing
    name_bytes += Touch(dir, "empty.png");                   // cannot be read
    made += 2;
  }
  const int variations = (shape.entries - made) / 2;
  for (int v = 0; v < variations; ++v) {
    const std::string stem = StemOf(shape.names, v % shape.groups, v);
    name_bytes += Touch(dir, stem + ".png", layer);
    name_bytes += Touch(dir, stem + "_p.png", layer);
    made += 2;
  }
  // The few entries left over are empty files, except in a folder of painted parts: all of it
  // is pictures there.
  for (int extra = 0; made < shape.entries; ++extra, ++made) {
    name_bytes += Touch(dir, "layer" + std::to_string(extra) + ".png", painted ? picture : "");
  }
  return name_bytes;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
