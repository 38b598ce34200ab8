// SplitPartName on arbitrary bytes: the pieces and the "_" between them rebuild the name without
// its directory and last extension, no piece but the third holds "_", and a relative image path
// gives the same pieces as its bare file name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/platform_path.h"
#include "base/utf8.h"
#include "catalog/composed_names.h"
#include "catalog/part_name.h"
#include "fuzz/fuzz_check.h"

namespace {

// The name as the split must see it: after the last directory separator, without the last ".".
std::string_view ExpectedCut(std::string_view name) {
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (IsDirectorySeparator(name[i])) start = i + 1;
  }
  std::string_view text = name.substr(start);
  if (const size_t dot = text.rfind('.'); dot != std::string_view::npos) text = text.substr(0, dot);
  return text;
}

bool Inside(std::string_view piece, std::string_view whole) {
  return piece.empty() || (piece.data() >= whole.data() &&
                           piece.data() + piece.size() <= whole.data() + whole.size());
}

std::string Rebuilt(const PartPieces& pieces) {
  std::string text(pieces.first);
  if (pieces.count >= 2) text += "_" + std::string(pieces.second);
  if (pieces.count == 3) text += "_" + std::string(pieces.third);
  return text;
}

void CheckSplit(std::string_view name) {
  const PartPieces pieces = SplitPartName(name);
  FUZZ_CHECK(pieces.count >= 1 && pieces.count <= 3, name);
  FUZZ_CHECK(
      Inside(pieces.first, name) && Inside(pieces.second, name) && Inside(pieces.third, name),
      name);
  FUZZ_CHECK(Rebuilt(pieces) == ExpectedCut(name), name);
  FUZZ_CHECK(pieces.first.find('_') == std::string_view::npos, name);
  FUZZ_CHECK(pieces.second.find('_') == std::string_view::npos, name);
  FUZZ_CHECK(pieces.count >= 2 || pieces.second.empty(), name);
  FUZZ_CHECK(pieces.count == 3 || pieces.third.empty(), name);
  // The variation name read off the name is the one composed from its words.
  if (pieces.count >= 2) {
    FUZZ_CHECK(VariationNameIn(pieces) == VariationName(pieces.first, pieces.second), name);
  }
  // The count follows the underscores: none gives one piece, one gives two, more give three.
  const std::string_view cut = ExpectedCut(name);
  const size_t underscores = static_cast<size_t>(std::count(cut.begin(), cut.end(), '_'));
  FUZZ_CHECK(pieces.count == static_cast<int>(underscores < 2 ? underscores + 1 : 3), name);
  // "_" is ASCII: a split of well-formed UTF-8 never cuts a character.
  if (FindInvalidUtf8(name) == std::string_view::npos) {
    for (const std::string_view piece : {pieces.first, pieces.second, pieces.third}) {
      FUZZ_CHECK(FindInvalidUtf8(piece) == std::string_view::npos, name);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  CheckSplit(name);

  // The document re-splits relative image paths (Title + "/" + file name); the directory, its
  // underscores and dots included, must not change the pieces of a file name.
  if (std::any_of(name.begin(), name.end(), IsDirectorySeparator)) return 0;
  const PartPieces bare = SplitPartName(name);
  for (const std::string_view title : {"", "chara", "my_chara.v2", "a/b_c"}) {
    const std::string path = std::string(title) + "/" + std::string(name);
    const PartPieces in_path = SplitPartName(path);
    FUZZ_CHECK(in_path.count == bare.count && in_path.first == bare.first &&
                   in_path.second == bare.second && in_path.third == bare.third,
               path);
  }
  return 0;
}
