#include <windows.h>

#include <memory>

#include "base/file_error.h"
#include "base/system_reason.h"
#include "base/windows_text.h"
#include "catalog/part_folder.h"

namespace {

struct FindCloser {
  void operator()(HANDLE search) const { FindClose(search); }
};

// Hidden and system entries are what Explorer does not show. Read-only, archive, plain
// (FILE_ATTRIBUTE_NORMAL), compressed, not-indexed and all other files count; a folder is named
// as one.
constexpr DWORD kLeftOut = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::wstring SearchPattern(const std::string& folder) {
  std::wstring pattern = Utf8ToWide(folder);
  // A folder text that already ends in a separator gets no second one: "\" + "\" would begin a
  // network path when the text is a bare "\".
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  // Every name, not "*.png": the system matches a pattern against the short 8.3 names too, so
  // "*.png" would also bring "x.pngx" (short name X~1.PNG). HasPngExtension tests the long name.
  pattern += L'*';
  return pattern;
}

// Errors that mean "there is no such folder" rather than "the folder cannot be read".
bool NamesNoFolder(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_DIRECTORY || error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH ||
         error == ERROR_BAD_NET_NAME || error == ERROR_INVALID_DRIVE || error == ERROR_NOT_READY;
}

}  // namespace

NameList DiskFolderAccess::ListPngEntries(const std::string& folder,
                                          std::vector<NotAFile>& not_files) {
  NameList names;
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileExW(SearchPattern(folder).c_str(), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (NamesNoFolder(error)) return names;
    throw FileError(folder, WindowsSystemReason(error));
  }
  const std::unique_ptr<void, FindCloser> closer(search);
  do {
    if ((entry.dwFileAttributes & kLeftOut) != 0) continue;
    const std::string name = WideToUtf8(entry.cFileName);
    if (!HasPngExtension(name)) continue;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      not_files.push_back({name, NotAFileKind::kFolder});
    } else {
      names.push_back(name);
    }
  } while (FindNextFileW(search, &entry));
  if (const DWORD error = GetLastError(); error != ERROR_NO_MORE_FILES) {
    throw FileError(folder, WindowsSystemReason(error));
  }
  return names;
}

// A name in a folder on Windows is a file or a folder; pipes and devices have names of their own.
PngSize DiskFolderAccess::ReadPngSize(const std::string& path) { return ::ReadPngSize(path); }

PngLayout DiskFolderAccess::ReadPicture(const std::string& path, PictureCheck check) {
  thread_local std::vector<unsigned char> buffer;
  return ReadPngFile(path, check, buffer);
}

std::unique_ptr<FolderPictures> DiskFolderAccess::OpenPictures(const std::string& folder) {
  return PartFolderAccess::OpenPictures(folder);
}
