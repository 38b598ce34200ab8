#include "win/form_font.h"

#include <cwchar>

namespace {

int CALLBACK NoteFamilyFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

bool IsInstalled(const wchar_t* family) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(wanted.lfFaceName, family, LF_FACESIZE - 1);
  bool found = false;
  const HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, NoteFamilyFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

HFONT CreateFormFont(UINT dpi) {
  // The first is the face the window was laid out with; the others ship with Japanese Windows
  // (and with the Japanese supplemental fonts of other editions).
  static const struct {
    const wchar_t* family;
    BYTE charset;
  } kFaces[] = {
      {L"ＭＳ Ｐゴシック", SHIFTJIS_CHARSET}, {L"MS PGothic", SHIFTJIS_CHARSET},
      {L"Yu Gothic UI", DEFAULT_CHARSET},     {L"Meiryo UI", DEFAULT_CHARSET},
      {L"MS UI Gothic", SHIFTJIS_CHARSET},
  };
  LOGFONTW font{};
  bool chosen = false;
  for (const auto& face : kFaces) {
    if (IsInstalled(face.family)) {
      wcsncpy(font.lfFaceName, face.family, LF_FACESIZE - 1);
      font.lfCharSet = face.charset;
      chosen = true;
      break;
    }
  }
  if (!chosen) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    font = metrics.lfMessageFont;
  }
  font.lfHeight = -MulDiv(12, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
  font.lfWidth = 0;
  font.lfWeight = FW_NORMAL;
  font.lfItalic = FALSE;
  font.lfUnderline = FALSE;
  font.lfStrikeOut = FALSE;
  return CreateFontIndirectW(&font);
}
