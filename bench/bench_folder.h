#pragma once

// What the benchmark's parts share: the generated character folders and the timed child runs.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

constexpr double kMiB = 1024.0 * 1024.0;

// How the variations are named: short distinct names ("part3_state4711.png"), long names that
// share a long beginning with zero-padded numbers ("group00003_state004711.png"), or Japanese
// names ("髪3_表情4711.png").
enum class NameStyle { kShort, kLongPadded, kJapanese };

// What a folder is given beyond a clean character: nothing, or a preview without its layer file
// and an empty file, each of which makes a warning.
enum class Trouble { kNone, kWarnings };

struct Shape {
  const char* label;
  const char* family;  // what stays the same from 10,000 to 100,000 entries
  int entries;         // PNG files in the folder
  int groups;          // variation groups; each variation is a layer and its preview picture
  NameStyle names = NameStyle::kShort;
  Trouble trouble = Trouble::kNone;
  // The pictures' size; a size of its own makes every picture a full one with a painted band,
  // megabytes each, as a painting's parts are.
  int width = 480;
  int height = 640;
};

struct RunFigures {
  double seconds = 0;
  double peak_bytes = 0;
};

// Runs argv to completion: wall time and the child's peak resident set size. Throws when it
// fails.
RunFigures RunChild(const std::vector<std::string>& argv);

// A character folder as a user keeps one: a real base picture and real fixed layers of its size
// (fore, both blink sets, the mouth shapes with a preview), which generating opens to compare
// sizes, and variations (a layer and its preview picture) spread evenly over the groups: real
// small PNG pictures of the base's size, or variation_bytes when a page is to show them.
// Returns the bytes of all its file names.
uintmax_t MakeFolder(const std::filesystem::path& dir, const Shape& shape,
                     const std::string& variation_bytes = "");

double Median(std::vector<double> values);
