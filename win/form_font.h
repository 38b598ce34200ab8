#pragma once

#include <windows.h>

// The window's face (ChooseFormFace), 12 pixels high at 96 dpi; the system's message font where
// none of its faces is installed; scaled to dpi. The caller owns the font and deletes it with
// DeleteObject.
HFONT CreateFormFont(UINT dpi);
