#pragma once

#include <windows.h>

// The window's face: "ＭＳ Ｐゴシック" (Shift-JIS character set) 12 pixels high at 96 dpi where it
// is installed, otherwise a Japanese UI face of similar metrics, otherwise the system's message
// font; scaled to dpi. The caller owns the font and deletes it with DeleteObject.
HFONT CreateFormFont(UINT dpi);
