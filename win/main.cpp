// LQXGenerator.exe: the window on Windows, on the Win32 API.
#include <windows.h>
// After windows.h, which they build on.
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "base/windows_text.h"
#include "shell/folder_of_item.h"
#include "shell/run_guarded.h"
#include "win/main_form.h"
#include "win/win_dialogs.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  // COM for the shell's folder browser, on this one GUI thread for the whole run.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  RunGuarded(
      [instance, show_command] {
        TMainForm main_form(instance);
        // A folder given on the command line (or a file inside it) replaces the starting folder.
        // Explorer starts the program this way when a folder is dropped on LQXGenerator.exe. A
        // song after it is sung on its page once the window is up.
        std::vector<std::string> items;
        int count = 0;
        if (LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
          for (int index = 1; index < count; ++index) items.push_back(WideToUtf8(arguments[index]));
          LocalFree(arguments);
        }
        const HandedItems handed = CommandLineItems(items);
        if (handed.item) main_form.SetFolderFromItem(*handed.item);
        main_form.Show(show_command);
        if (handed.song) main_form.RunSong(*handed.song);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
          if (main_form.TakeKeyboardMessage(msg)) continue;
          TranslateMessage(&msg);
          DispatchMessageW(&msg);
        }
      },
      [](const ShellMessage& message) { ShowShellMessage(nullptr, message); });
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}
