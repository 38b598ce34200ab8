#pragma once

// What the benchmark's parts share: the generated character folders and the timed child runs.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

constexpr double kMiB = 1024.0 * 1024.0;

struct Shape {
  const char* label;
  const char* family;  // what stays the same from 10,000 to 100,000 entries
  int entries;         // PNG files in the folder
  int groups;          // variation groups; each variation is a layer and its preview picture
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
// sizes, and variations (a layer and its preview picture) spread evenly over the groups, which
// it does not open: they hold variation_bytes (empty files unless a page is to show them).
// Returns the bytes of all its file names.
uintmax_t MakeFolder(const std::filesystem::path& dir, const Shape& shape,
                     const std::string& variation_bytes = "");

double Median(std::vector<double> values);
