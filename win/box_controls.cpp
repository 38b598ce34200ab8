// Test helper: describes the box that the running LQXGenerator window shows, for a script to
// check and click: box_controls.exe
// The first line is "box", the box's caption and whether its owner, the window, takes input
// (a modal box disables it): "box<TAB>CAPTION<TAB>enabled|disabled". Then one line per control
// of the box:
//   CLASS<TAB>ID<TAB>STYLE (hex)<TAB>shown|hidden<TAB>CENTRE_X,CENTRE_Y (screen)<TAB>TEXT
// Line breaks in a text are written as \n. Output is UTF-8. Exit status 1 when no box is up.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// UTF-8, with each line break written as the two characters \n.
std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  std::string utf8;
  for (const char c : bytes) {
    if (c == '\n') {
      utf8 += "\\n";
    } else if (c != '\r') {
      utf8 += c;
    }
  }
  return utf8;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

struct Search {
  HWND owner;
  HWND box;
};

BOOL CALLBACK TakeOwnedBox(HWND window, LPARAM search_pointer) {
  auto* search = reinterpret_cast<Search*>(search_pointer);
  if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == search->owner) {
    search->box = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM output_pointer) {
  auto* output = reinterpret_cast<std::string*>(output_pointer);
  RECT place;
  GetWindowRect(control, &place);
  char line[160];
  std::snprintf(line, sizeof line, "\t%d\t%08lx\t%s\t%ld,%ld\t", GetDlgCtrlID(control),
                static_cast<unsigned long>(GetWindowLongW(control, GWL_STYLE)),
                IsWindowVisible(control) ? "shown" : "hidden", (place.left + place.right) / 2,
                (place.top + place.bottom) / 2);
  *output += Utf8(ClassOf(control)) + line + Utf8(TextOf(control)) + "\n";
  return TRUE;
}

}  // namespace

int wmain() {
  Search search = {FindWindowW(L"TMainForm", L"LQXGenerator"), nullptr};
  if (!search.owner) {
    std::fprintf(stderr, "box_controls: no LQXGenerator window\n");
    return 1;
  }
  EnumWindows(TakeOwnedBox, reinterpret_cast<LPARAM>(&search));
  if (!search.box) {
    std::fprintf(stderr, "box_controls: the window shows no box\n");
    return 1;
  }
  std::string output = "box\t" + Utf8(TextOf(search.box)) + "\t" +
                       (IsWindowEnabled(search.owner) ? "enabled" : "disabled") + "\n";
  EnumChildWindows(search.box, PrintControl, reinterpret_cast<LPARAM>(&output));
  // Bytes as they are: the C runtime's text mode would turn each \n into \r\n.
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), output.data(), static_cast<DWORD>(output.size()),
            &written, nullptr);
  return 0;
}
