// Test helper: drops files and folders on the running LQXGenerator window as Explorer does, with
// a WM_DROPFILES message: drop_on_window.exe ITEM...
// The window must have asked for drops (WS_EX_ACCEPTFILES, what DragAcceptFiles sets). The
// message's DROPFILES block is written into the window's own process, since the receiver reads
// and frees it there.
#include <windows.h>
// After windows.h, which it builds on.
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Fail(const char* why) {
  std::fprintf(stderr, "drop_on_window: %s (error %lu)\n", why, GetLastError());
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: drop_on_window.exe ITEM...\n");
    return 2;
  }
  const HWND window = FindWindowW(L"TMainForm", L"LQXGenerator");
  if (!window) return Fail("no LQXGenerator window");
  if (!(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) {
    return Fail("the window does not accept dropped files");
  }

  // DROPFILES, then each item and its terminating zero, then one more zero.
  DROPFILES header{};
  header.pFiles = sizeof header;
  header.pt = {150, 18};  // over the edit box
  header.fNC = FALSE;
  header.fWide = TRUE;
  std::string block(reinterpret_cast<const char*>(&header), sizeof header);
  for (int i = 1; i < argc; ++i) {
    block.append(reinterpret_cast<const char*>(argv[i]), (std::wcslen(argv[i]) + 1) * 2);
  }
  block.append(2, '\0');

  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process_id);
  if (!process) return Fail("cannot open the window's process");
  void* remote =
      VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  SIZE_T written = 0;
  const bool copied = remote &&
                      WriteProcessMemory(process, remote, block.data(), block.size(), &written) &&
                      written == block.size();
  CloseHandle(process);
  if (!copied) return Fail("cannot write the drop into the window's process");
  if (!PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0)) {
    return Fail("cannot post WM_DROPFILES");
  }
  return 0;
}
