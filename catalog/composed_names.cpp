/*
 * Builds each composed name by joining its pieces (title, group, state) with fixed separators,
 * prefixes and suffixes. Every string-returning variation form calls an Assign form, so both give
 * the same bytes. The Assign forms overwrite a buffer the caller reuses and keep its capacity.
 * FileNameOfImagePath undoes RelativeImagePath by dropping the title and its slash.
 */
#include "catalog/composed_names.h"

namespace {

constexpr std::string_view kAutoSuffix = "_自動";
constexpr std::string_view kDarkSuffix = "(暗)";  // ASCII parentheses
constexpr std::string_view kAutoFramePrefix = "auto_";
constexpr std::string_view kSetSuffix = "_set";
constexpr std::string_view kPngExtension = ".png";

// Sums the piece sizes first so the result is allocated once. For example, AutoFrameName("eye",
// "open") reserves 5 + 3 + 1 + 4 = 13 bytes for "auto_eye_open".
std::string Joined(std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  std::string joined;
  joined.reserve(size);
  for (const std::string_view piece : pieces) joined += piece;
  return joined;
}

}  // namespace

std::string RelativeImagePath(std::string_view title, std::string_view file_name) {
  return Joined({title, "/", file_name});
}

// Drops title.size() + 1 bytes without checking that they match the title. For title "chara",
// "chara/eye_open.png" loses 6 bytes. The min clamps a shorter path to an empty view. The result
// points into relative_path, which must outlive it.
std::string_view FileNameOfImagePath(std::string_view title, std::string_view relative_path) {
  return relative_path.substr(std::min(relative_path.size(), title.size() + 1));
}

std::string VariationName(std::string_view group, std::string_view state) {
  std::string name;
  AssignVariationName(name, group, state);
  return name;
}

std::string VariationLayerFile(std::string_view group, std::string_view state) {
  std::string file;
  AssignVariationLayerFile(file, group, state);
  return file;
}

void AssignVariationLayerFile(std::string& out, std::string_view group, std::string_view state) {
  AssignVariationName(out, group, state);
  out += kPngExtension;
}

// assign discards the buffer's old contents but keeps its capacity, which is what makes reuse
// across a loop cheap.
void AssignVariationName(std::string& out, std::string_view group, std::string_view state) {
  out.assign(group);
  out += '_';
  out += state;
}

// With fewer than two pieces, the first piece is the whole name. Otherwise the view runs from the
// start of first to the end of second, taking in the "_" between them. Both views must point into
// one string, with second after first.
std::string_view VariationNameIn(const PartPieces& pieces) {
  if (pieces.count < 2) return pieces.first;
  const char* end = pieces.second.data() + pieces.second.size();
  return {pieces.first.data(), static_cast<size_t>(end - pieces.first.data())};
}

// Writes the same bytes as RelativeImagePath(title, VariationLayerFile(group, state)), but into
// one reused buffer with no temporaries.
void AssignVariationLayerPath(std::string& out, std::string_view title, std::string_view group,
                              std::string_view state) {
  out.assign(title);
  out += '/';
  out += group;
  out += '_';
  out += state;
  out += kPngExtension;
}

std::string VariationLabel(std::string_view group, std::string_view state) {
  return Joined({group, "/", state});
}

std::string AutoFrameName(std::string_view group, std::string_view state) {
  return Joined({kAutoFramePrefix, group, "_", state});
}

// For the dark set, the dark suffix goes after the automatic suffix. Otherwise an empty piece is
// joined and adds nothing.
std::string BlinkAnimationName(std::string_view group, bool dark) {
  return Joined({group, kAutoSuffix, dark ? kDarkSuffix : ""});
}

std::string LipFlapSetName(std::string_view group) { return Joined({group, kAutoSuffix}); }

std::string GroupSetName(std::string_view group) { return Joined({group, kSetSuffix}); }
