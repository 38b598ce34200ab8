/*
 * Holds the character's fixed places as a table with one SlotRow for each Slot, plus the group
 * words that open eye and mouth names. Two compile-time checks require the table to have exactly
 * kSlotCount rows and to hold the row of slot i at index i. That is what lets RowOf find a slot's
 * row by plain indexing through SlotRows(). Some rows depend on another slot. Through `along`, the
 * aa and xo mouths take the a and o pictures until files of their own come, and the dark closed
 * eye always shares the closed eye's picture. Through `words_of`, the two blink previews are named
 * by the open eye frames' words, which PreviewWordsOf reads from that other row.
 */
#include "catalog/catalog_slots.h"

#include "catalog/composed_names.h"

namespace {

using enum Slot;
using enum SlotPiece;
using enum SlotFill;
using enum SlotEntry;
// FixedSet gets short aliases rather than a `using enum`, because its kNone would clash with
// SlotEntry::kNone, which the preview rows use in the entry column.
constexpr FixedSet kNoSet = FixedSet::kNone;
constexpr FixedSet kBlink = FixedSet::kBlink;
constexpr FixedSet kDark = FixedSet::kDarkBlink;
constexpr FixedSet kFlap = FixedSet::kLipFlap;

// One row a place. A new word of a place goes into its words; a new place is one row here, one
// value of Slot, and what the document makes of it.
// clang-format off
constexpr SlotRow kRows[] = {
//   slot               piece        preview words_of         words
//      role                         frame_word   needs   fill         along              entry        document_name          mouth_shape
    {kBase,             kLayerWord,  false,  kBase,           {"base", "back", "ベース", "body", "後", "体"},
        "base",                      "",          kNoSet, kByName,     kBase,             kAlways,     "back",                ""},
    {kFore,             kLayerWord,  false,  kFore,           {"fore", "front", "前"},
        "fore",                      "",          kNoSet, kByName,     kFore,             kWhenFilled, "fore",                ""},
    {kEyeOpen,          kEyeState,   false,  kEyeOpen,        {"open", "normal", "開目", "通常"},
        "eye frame open",            "open",      kBlink, kByName,     kEyeOpen,          kBlinkFrame, "",                    ""},
    {kEyeThin,          kEyeState,   false,  kEyeThin,        {"thin", "薄目"},
        "eye frame thin",            "thin",      kBlink, kByName,     kEyeThin,          kBlinkFrame, "",                    ""},
    {kEyeClose,         kEyeState,   false,  kEyeClose,       {"close", "閉目"},
        "eye frame close",           "close",     kBlink, kByName,     kEyeClose,         kBlinkFrame, "",                    ""},
    {kDarkEyeOpen,      kEyeState,   false,  kDarkEyeOpen,    {"opendark", "dark", "開目(暗)", "ノーハイライト"},
        "dark eye frame open",       "dark open", kDark,  kByName,     kDarkEyeOpen,      kBlinkFrame, "",                    ""},
    {kDarkEyeThin,      kEyeState,   false,  kDarkEyeThin,    {"thindark", "薄目(暗)"},
        "dark eye frame thin",       "dark thin", kDark,  kByName,     kDarkEyeThin,      kBlinkFrame, "",                    ""},
    {kDarkEyeClose,     kEyeState,   false,  kDarkEyeClose,   {},
        "dark eye frame close",      "close",     kDark,  kSharedWith, kEyeClose,         kBlinkFrame, "",                    ""},
    {kMouthA,           kMouthState, false,  kMouthA,         {"a", "あ"},
        "mouth shape a",             "",          kNoSet, kByName,     kMouthA,           kAlways,     "a",                   "a"},
    {kMouthAA,          kMouthState, false,  kMouthAA,        {"aa", "ああ", "あぁ"},
        "mouth shape aa",            "",          kNoSet, kUntilOwn,   kMouthA,           kAlways,     "aa",                  "aa"},
    {kMouthI,           kMouthState, false,  kMouthI,         {"i", "い"},
        "mouth shape i",             "",          kNoSet, kByName,     kMouthI,           kAlways,     "i",                   "i"},
    {kMouthU,           kMouthState, false,  kMouthU,         {"u", "う"},
        "mouth shape u",             "",          kNoSet, kByName,     kMouthU,           kAlways,     "u",                   "u"},
    {kMouthE,           kMouthState, false,  kMouthE,         {"e", "え"},
        "mouth shape e",             "",          kNoSet, kByName,     kMouthE,           kAlways,     "e",                   "e"},
    {kMouthO,           kMouthState, false,  kMouthO,         {"o", "お"},
        "mouth shape o",             "",          kNoSet, kByName,     kMouthO,           kAlways,     "o",                   "o"},
    {kMouthXO,          kMouthState, false,  kMouthXO,        {"xo", "ぉ"},
        "mouth shape xo",            "",          kNoSet, kUntilOwn,   kMouthO,           kAlways,     "xo",                  "xo"},
    {kMouthNN,          kMouthState, false,  kMouthNN,        {"n", "nn", "ん"},
        "mouth shape nn",            "",          kNoSet, kByName,     kMouthNN,          kAlways,     "nn",                  "nn"},
    {kBlinkPreview,     kEyeState,   true,   kEyeOpen,        {},
        "preview of the blink",      "",          kBlink, kByName,     kBlinkPreview,     kNone,       kBlinkTriggerName,     ""},
    {kDarkBlinkPreview, kEyeState,   true,   kDarkEyeOpen,    {},
        "preview of the dark blink", "",          kDark,  kByName,     kDarkBlinkPreview, kNone,       kDarkBlinkTriggerName, ""},
    {kLipFlapPreview,   kMouthState, true,   kLipFlapPreview, {"normal", "close", "通常", "閉口"},
        "preview of the lip flap",   "",          kFlap,  kByName,     kLipFlapPreview,   kNone,       kLipFlapTriggerName,   ""},
};
// clang-format on
static_assert(std::size(kRows) == kSlotCount);

// Compares each row's slot index with its position in the table. It runs inside the static_assert,
// so a reordered or missing row stops the build. For example, swapping the kEyeThin and kEyeClose
// rows leaves slot 4 at index 3, and the check fails.
constexpr bool RowsFollowTheSlotOrder() {
  for (size_t i = 0; i < kSlotCount; ++i) {
    if (SlotIndex(kRows[i].slot) != i) return false;
  }
  return true;
}
static_assert(RowsFollowTheSlotOrder(), "SlotRows()[i] must be the row of slot i");

// A name starts with one of these before its state word, as "eye" does in "eye_open.png". They are
// compared byte for byte, so each spelling must be listed as it is written.
constexpr SlotWords kEyeWords = {"eye", "目"};
constexpr SlotWords kMouthWords = {"mouth", "口"};

}  // namespace

// The span covers the whole static table, so spans and row references taken from it stay valid for
// the whole program.
std::span<const SlotRow> SlotRows() { return kRows; }

// Only eye and mouth states have group words. A one-piece layer name carries the slot's word
// alone, so kLayerWord falls through to the empty set, as any value outside the three cases would.
const SlotWords& GroupWordsOf(SlotPiece piece) {
  switch (piece) {
    case SlotPiece::kEyeState:
      return kEyeWords;
    case SlotPiece::kMouthState:
      return kMouthWords;
    case SlotPiece::kLayerWord:
      break;
  }
  // A function-local static keeps the returned reference valid. Because the set is empty, Contains
  // is false for every piece.
  static constexpr SlotWords kNoWords;
  return kNoWords;
}
