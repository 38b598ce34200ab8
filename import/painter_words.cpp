#include "import/painter_words.h"

#include <algorithm>

#include "document/document_texts.h"

namespace {

// One row a place: the painters' words that name it besides the slot's own.
// clang-format off
constexpr PainterWordRow kRows[] = {
    {Slot::kEyeOpen,     {"開き", "開", "あけ", "目開け", "開け目", "開き目"}},
    {Slot::kEyeThin,     {"半目", "半開き", "ほぼ閉じ"}},
    {Slot::kEyeClose,    {"閉じ", "閉", "つぶり", "目閉じ", "閉じ目"}},
    {Slot::kDarkEyeOpen, {"ハイライトなし", "ハイライト無し"}},
    {Slot::kDarkEyeThin, {"半目ハイライトなし"}},
    {Slot::kMouthA,      {"ア"}},
    {Slot::kMouthI,      {"イ"}},
    {Slot::kMouthU,      {"ウ"}},
    {Slot::kMouthE,      {"エ"}},
    {Slot::kMouthO,      {"オ"}},
    {Slot::kMouthNN,     {"ン", "閉", "むっ", "口閉じ", "閉じ口"}},
};
// The painters' group words of the eye and the mouth besides the slot table's own.
struct PainterGroupRow {
  SlotPiece piece;
  SlotWords words;
};
constexpr PainterGroupRow kGroupRows[] = {
    {SlotPiece::kEyeState,   {"め", "eyes"}},
    {SlotPiece::kMouthState, {"くち"}},
};
// What a layer's name holds when its painter meant it for a frame or a shape.
constexpr std::string_view kFrameMarks[] = {"開", "閉", "半"};
constexpr std::string_view kMouthKana[] = {"あ", "い", "う", "え", "お", "ん",
                                           "ア", "イ", "ウ", "エ", "オ", "ン"};
// clang-format on

bool Holds(std::string_view words, std::span<const std::string_view> marks) {
  return std::any_of(marks.begin(), marks.end(), [words](std::string_view mark) {
    return words.find(mark) != std::string_view::npos;
  });
}

// Whether the words name the piece's group: in the slot table's words first, then in a
// painter's.
bool IsGroupWord(SlotPiece piece, std::string_view words) {
  if (GroupWordsOf(piece).Contains(words)) return true;
  return std::any_of(std::begin(kGroupRows), std::end(kGroupRows), [&](const PainterGroupRow& row) {
    return row.piece == piece && row.words.Contains(words);
  });
}

// The slot of the piece's places that the words name: the slot table's words first, so that a
// word both tables hold keeps the program's meaning.
std::optional<Slot> FindSlot(SlotPiece piece, std::string_view words) {
  for (const SlotRow& row : SlotRows()) {
    if (row.piece == piece && !row.preview && row.words.Contains(words)) return row.slot;
  }
  for (const PainterWordRow& row : kRows) {
    if (RowOf(row.slot).piece == piece && row.words.Contains(words)) return row.slot;
  }
  return std::nullopt;
}

}  // namespace

std::span<const PainterWordRow> PainterWordRows() { return kRows; }

bool IsEyeGroupWord(std::string_view words) { return IsGroupWord(SlotPiece::kEyeState, words); }

bool IsMouthGroupWord(std::string_view words) { return IsGroupWord(SlotPiece::kMouthState, words); }

std::optional<Slot> EyeFrameSlot(std::string_view words) {
  return FindSlot(SlotPiece::kEyeState, words);
}

std::optional<Slot> MouthShapeSlot(std::string_view words) {
  return FindSlot(SlotPiece::kMouthState, words);
}

bool LooksLikePlaceWord(SlotPiece piece, std::string_view words) {
  if (Holds(words, kFrameMarks)) return true;
  return piece == SlotPiece::kMouthState && Holds(words, kMouthKana);
}

bool IsDefaultChoiceWord(std::string_view words) {
  const std::span<const std::string_view> all = DefaultChoiceWords();
  return std::find(all.begin(), all.end(), words) != all.end();
}

std::span<const std::string_view> DefaultChoiceWords() { return document_texts::DefaultStateWords; }
