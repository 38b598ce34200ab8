#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "catalog/catalog_slots.h"

// The words painters name their groups and layers with, beside the program's own (the words of
// the slot table), and the place each names. Layer words come normalised: half-width katakana is
// full-width by then, so one word covers both.

// The painters' words of one eye frame or mouth shape.
struct PainterWordRow {
  Slot slot;
  SlotWords words;
};

// Every row, the eye frames first, then the mouth shapes.
std::span<const PainterWordRow> PainterWordRows();

// An eye group ("目", "eye", "め", "eyes") or a mouth group ("口", "mouth", "くち").
bool IsEyeGroupWord(std::string_view words);
bool IsMouthGroupWord(std::string_view words);

// The eye frame a child of an eye group names: "開き" and "open" -> Slot::kEyeOpen,
// "ハイライトなし" -> Slot::kDarkEyeOpen; nothing for another word.
std::optional<Slot> EyeFrameSlot(std::string_view words);

// The mouth shape a child of a mouth group names: "あ", "ア" and "a" -> Slot::kMouthA, "閉" and
// "むっ" -> Slot::kMouthNN; nothing for another word.
std::optional<Slot> MouthShapeSlot(std::string_view words);

// Whether a layer of an eye group (piece kEyeState) or a mouth group (kMouthState) is named as
// if it were one of the group's places though its words name none: it holds 開, 閉 or 半, or in a
// mouth group a kana of a mouth shape ("開き2", "半目 ", "あー").
bool LooksLikePlaceWord(SlotPiece piece, std::string_view words);

// A word that names the default choice of a group of variations ("通常", "normal", ...).
bool IsDefaultChoiceWord(std::string_view words);

// Every such word, for telling a painter how to name a default choice.
std::span<const std::string_view> DefaultChoiceWords();
