#pragma once

// The window's layout in client pixels at 96 dpi, the same in every front end: the folder box on
// the left, the browse button beside it and the generate button below that.

struct FormPlace {
  int left, top, width, height;
};

inline constexpr int kFormClientWidth = 398;
inline constexpr int kFormClientHeight = 69;
inline constexpr FormPlace kPathEditPlace = {8, 8, 297, 20};
inline constexpr FormPlace kReferButtonPlace = {312, 8, 77, 20};
inline constexpr FormPlace kExecuteButtonPlace = {312, 38, 77, 20};
