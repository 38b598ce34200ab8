#include "import/painter_words.h"

#include <algorithm>
#include <initializer_list>

#include "catalog/catalog_slots.h"
#include "document/document_texts.h"

namespace {

// One row per part: the program's words and the painters' words that name it.
struct WordRow {
  std::string_view file_name;
  Slot slot;  // the program's words of the part are its slot's
  std::initializer_list<std::string_view> painter_words;
};

const WordRow kEyeFrames[] = {
    {"eye_open", Slot::kEyeOpen, {"開き", "開", "あけ"}},
    {"eye_thin", Slot::kEyeThin, {"半目", "半開き", "ほぼ閉じ"}},
    {"eye_close", Slot::kEyeClose, {"閉じ", "閉", "つぶり"}},
    {"eye_opendark", Slot::kDarkEyeOpen, {}},
    {"eye_thindark", Slot::kDarkEyeThin, {}},
};

const WordRow kMouthShapes[] = {
    {"mouth_a", Slot::kMouthA, {}},   {"mouth_aa", Slot::kMouthAA, {}},
    {"mouth_i", Slot::kMouthI, {}},   {"mouth_u", Slot::kMouthU, {}},
    {"mouth_e", Slot::kMouthE, {}},   {"mouth_o", Slot::kMouthO, {}},
    {"mouth_xo", Slot::kMouthXO, {}}, {"mouth_n", Slot::kMouthNN, {"閉", "むっ"}},
};

std::optional<std::string> FindRow(std::span<const WordRow> rows, std::string_view words) {
  for (const WordRow& row : rows) {
    if (RowOf(row.slot).words.Contains(words) ||
        std::find(row.painter_words.begin(), row.painter_words.end(), words) !=
            row.painter_words.end()) {
      return std::string(row.file_name);
    }
  }
  return std::nullopt;
}

bool OneOf(std::string_view words, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), words) != list.end();
}

}  // namespace

bool IsEyeGroupWord(std::string_view words) {
  return GroupWordsOf(SlotPiece::kEyeState).Contains(words) || OneOf(words, {"め", "eyes"});
}

bool IsMouthGroupWord(std::string_view words) {
  return GroupWordsOf(SlotPiece::kMouthState).Contains(words) || OneOf(words, {"くち"});
}

std::optional<std::string> EyeFrameFileName(std::string_view words) {
  return FindRow(kEyeFrames, words);
}

std::optional<std::string> MouthShapeFileName(std::string_view words) {
  return FindRow(kMouthShapes, words);
}

bool IsDefaultChoiceWord(std::string_view words) {
  return std::find(std::begin(document_texts::DefaultStateWords),
                   std::end(document_texts::DefaultStateWords),
                   words) != std::end(document_texts::DefaultStateWords);
}
