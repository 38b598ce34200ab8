#pragma once

#include <functional>
#include <optional>

// The window's face, chosen the same way by every front end: the first installed face of one
// list, at 12 pixels per character at 96 dpi.

inline constexpr int kFormFontPixels = 12;

struct FormFace {
  const char* family;
  bool shift_jis;  // a face with the Shift-JIS character set, where the toolkit asks for one
};

// Answers whether a family is installed, by the toolkit's font list.
using FaceInstalled = std::function<bool(const char* family)>;

// The first face of the list that is installed: the face the window was laid out with, then
// Japanese UI faces of similar metrics (those of Windows first, then those of Linux
// distributions), so that 参照 and 実行 render where it is missing. None when none is installed:
// then the front end takes its toolkit's own Japanese or message face.
std::optional<FormFace> ChooseFormFace(const FaceInstalled& installed);
