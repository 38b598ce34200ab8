#include "import/painter_words.h"

#include <algorithm>
#include <initializer_list>

#include "catalog/part_words.h"
#include "document/document_texts.h"

namespace {

// One row per part: the program's words and the painters' words that name it.
struct WordRow {
  std::string_view file_name;
  WordSet program_words;
  std::initializer_list<std::string_view> painter_words;
};

const WordRow kEyeFrames[] = {
    {"eye_open", part_words::kOpen, {"開き", "開", "あけ"}},
    {"eye_thin", part_words::kThin, {"半目", "半開き", "ほぼ閉じ"}},
    {"eye_close", part_words::kClose, {"閉じ", "閉", "つぶり"}},
    {"eye_opendark", part_words::kDarkOpen, {}},
    {"eye_thindark", part_words::kDarkThin, {}},
};

const WordRow kMouthShapes[] = {
    {"mouth_a", part_words::kMouthA, {}},   {"mouth_aa", part_words::kMouthAA, {}},
    {"mouth_i", part_words::kMouthI, {}},   {"mouth_u", part_words::kMouthU, {}},
    {"mouth_e", part_words::kMouthE, {}},   {"mouth_o", part_words::kMouthO, {}},
    {"mouth_xo", part_words::kMouthXO, {}}, {"mouth_n", part_words::kMouthNN, {"閉", "むっ"}},
};

std::optional<std::string> FindRow(std::span<const WordRow> rows, std::string_view words) {
  for (const WordRow& row : rows) {
    if (IsWordOf(row.program_words, words) ||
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
  return IsWordOf(part_words::kEye, words) || OneOf(words, {"め", "eyes"});
}

bool IsMouthGroupWord(std::string_view words) {
  return IsWordOf(part_words::kMouth, words) || OneOf(words, {"くち"});
}

std::optional<std::string> EyeFrameFileName(std::string_view words) {
  return FindRow(kEyeFrames, words);
}

std::optional<std::string> MouthShapeFileName(std::string_view words) {
  return FindRow(kMouthShapes, words);
}

bool IsDefaultChoiceWord(std::string_view words) {
  return IsWordOf(document_texts::DefaultStateWords, words);
}
