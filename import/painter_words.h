#pragma once

#include <optional>
#include <string>
#include <string_view>

// The words painters name their groups and layers with, beside the program's own, and the part
// file name each stands for.

// An eye group ("目", "eye", "め", "eyes") or a mouth group ("口", "mouth", "くち").
bool IsEyeGroupWord(std::string_view words);
bool IsMouthGroupWord(std::string_view words);

// The file name (without ".png") of the eye frame a child of an eye group names: "開き" ->
// "eye_open", "半目" -> "eye_thin", "閉じ" -> "eye_close"; nothing for another word.
std::optional<std::string> EyeFrameFileName(std::string_view words);

// The file name of the mouth shape a child of a mouth group names: "あ" -> "mouth_a", "閉" and
// "むっ" -> "mouth_n"; nothing for another word.
std::optional<std::string> MouthShapeFileName(std::string_view words);

// A word that names the default choice of a group of variations ("通常", "normal", ...).
bool IsDefaultChoiceWord(std::string_view words);
