/*
 * Shows the shell's folder browser and turns its choice back into a UTF-8 path. BrowseForFolder
 * fills a BROWSEINFOW, passes the start folder's wide text through lParam to PreselectStartFolder,
 * which selects it once the dialog reports BFFM_INITIALIZED, then frees the returned item list
 * with ItemListFreer after SHGetPathFromIDListEx has read the path out of it.
 */
#include "win/folder_browser.h"

#include <shlobj.h>

#include <memory>

#include "base/windows_text.h"

namespace {

struct ItemListFreer {
  void operator()(ITEMIDLIST* items) const { CoTaskMemFree(items); }
};

int CALLBACK PreselectStartFolder(HWND browser, UINT message, LPARAM, LPARAM start_folder) {
  if (message == BFFM_INITIALIZED && start_folder != 0) {
    SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, start_folder);
  }
  return 0;
}

bool IsExistingFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::optional<std::string> BrowseForFolder(HWND owner, const std::string& prompt,
                                           const std::string& start_folder) {
  const std::wstring wide_prompt = Utf8ToWide(prompt);
  const std::wstring wide_start = Utf8ToWide(start_folder);
  BROWSEINFOW browse{};
  browse.hwndOwner = owner;
  browse.lpszTitle = wide_prompt.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  browse.lpfn = PreselectStartFolder;
  if (!wide_start.empty() && IsExistingFolder(wide_start)) {
    // wide_start has to outlive SHBrowseForFolderW, since the callback reads this pointer while
    // the dialog runs; a missing folder leaves lParam 0, which the callback skips.
    browse.lParam = reinterpret_cast<LPARAM>(wide_start.c_str());
  }
  const std::unique_ptr<ITEMIDLIST, ItemListFreer> chosen(SHBrowseForFolderW(&browse));
  if (!chosen) return std::nullopt;

  std::wstring path(32768, L'\0');  // the longest path the wide API knows
  if (!SHGetPathFromIDListEx(chosen.get(), path.data(), static_cast<DWORD>(path.size()),
                             GPFIDL_DEFAULT)) {
    return std::nullopt;  // not a file-system folder after all
  }
  path.resize(wcslen(path.c_str()));
  return WideToUtf8(path);
}
