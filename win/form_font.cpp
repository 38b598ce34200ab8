/*
 * Builds the window's font: ChooseFormFace gets a test that asks GDI whether a family is
 * installed. Its chosen face, with the Shift-JIS character set when it asks for it, or else the
 * system's message font, then gets a height scaled from kFormFontPixels at 96 dpi and plain weight
 * and style.
 */
#include "win/form_font.h"

#include <cwchar>
#include <optional>
#include <string>

#include "base/windows_text.h"
#include "shell/form_face.h"

namespace {

int CALLBACK NoteFamilyFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

bool IsInstalled(const wchar_t* family) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  // LF_FACESIZE - 1 leaves the last character of the zeroed array as the terminator, even for an
  // overlong family name.
  wcsncpy(wanted.lfFaceName, family, LF_FACESIZE - 1);
  bool found = false;
  const HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, NoteFamilyFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

HFONT CreateFormFont(UINT dpi) {
  const std::optional<FormFace> face =
      ChooseFormFace([](const char* family) { return IsInstalled(Utf8ToWide(family).c_str()); });
  LOGFONTW font{};
  if (face) {
    wcsncpy(font.lfFaceName, Utf8ToWide(face->family).c_str(), LF_FACESIZE - 1);
    font.lfCharSet = face->shift_jis ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
  } else {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    font = metrics.lfMessageFont;
  }
  // A negative height asks for the character height rather than the cell height; for example 12
  // pixels at 144 dpi gives MulDiv(12, 144, 96) = 18, so lfHeight is -18.
  font.lfHeight = -MulDiv(kFormFontPixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
  font.lfWidth = 0;
  font.lfWeight = FW_NORMAL;
  font.lfItalic = FALSE;
  font.lfUnderline = FALSE;
  font.lfStrikeOut = FALSE;
  return CreateFontIndirectW(&font);
}
