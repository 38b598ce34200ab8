#pragma once

#include <string>
#include <vector>

#include "examples/canvas.h"

// The program's icon: the sample character's face with an open, singing mouth on a rounded
// square. It is drawn anew at every size, so that small sizes stay sharp instead of shrunk.
Canvas DrawAppIcon(int size);

// The sizes of the hicolor theme the icon is installed at; the Windows .ico holds the same
// drawings apart from 22 (a size only Linux desktops ask for).
inline const std::vector<int> kIconThemeSizes = {16, 22, 24, 32, 48, 64, 128, 256};
inline const std::vector<int> kWindowsIconSizes = {16, 24, 32, 48, 64, 128, 256};

// Where the drawing of one size lives below the icon folder: hicolor/SIZExSIZE/apps/NAME.png.
std::string IconThemePath(int size, const std::string& name);
