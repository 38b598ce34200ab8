/*
 * Cuts part-image names into pieces. PartNameStem drops the directory (through LastPathComponent)
 * and the last extension, and SplitPartName cuts that stem at its first two underscores. Any later
 * underscore stays inside the third piece.
 */
#include "catalog/part_name.h"

#include "base/platform_path.h"

std::string_view PartNameStem(std::string_view name) {
  std::string_view text = LastPathComponent(name);
  // rfind keeps all but the last extension: "eye_open.old.png" gives "eye_open.old", a name
  // without a dot stays whole, and ".png" gives an empty stem.
  if (const size_t dot = text.rfind('.'); dot != std::string_view::npos) text = text.substr(0, dot);
  return text;
}

PartPieces SplitPartName(std::string_view name) {
  const std::string_view text = PartNameStem(name);

  // "_" is ASCII, so a byte-wise search never cuts a UTF-8 character.
  PartPieces pieces;
  const size_t cut1 = text.find('_');
  if (cut1 == std::string_view::npos) {
    pieces.first = text;
    return pieces;
  }
  pieces.first = text.substr(0, cut1);
  const std::string_view rest = text.substr(cut1 + 1);
  const size_t cut2 = rest.find('_');
  if (cut2 == std::string_view::npos) {
    pieces.second = rest;
    pieces.count = 2;
    return pieces;
  }
  pieces.second = rest.substr(0, cut2);
  pieces.third = rest.substr(cut2 + 1);
  pieces.count = 3;
  return pieces;
}
