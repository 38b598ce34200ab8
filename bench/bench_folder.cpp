#include "bench/bench_folder.h"

#include <algorithm>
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

}  // namespace

uintmax_t MakeFolder(const fs::path& dir, const Shape& shape, const std::string& variation_bytes) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string picture = MakePngBytes(480, 640);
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
  const int variations = (shape.entries - made) / 2;
  for (int v = 0; v < variations; ++v) {
    const std::string stem =
        "part" + std::to_string(v % shape.groups) + "_state" + std::to_string(v);
    name_bytes += Touch(dir, stem + ".png", variation_bytes);
    name_bytes += Touch(dir, stem + "_p.png", variation_bytes);
    made += 2;
  }
  for (int extra = 0; made < shape.entries; ++extra, ++made) {
    name_bytes += Touch(dir, "layer" + std::to_string(extra) + ".png");
  }
  return name_bytes;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
