// On Windows a folder cannot trade places with another in one step: the old parts folder moves
// aside, then the new one takes its name, and a failure in between moves the old one back (an
// import killed in between finds the old folder aside and puts it back). A folder one of whose
// files another program holds open cannot move; the file is found and named. The lock is a file
// beside the parts folders held open without sharing and deleted when its handle closes, which
// the system does when the holder dies.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "base/platform_file.h"
#include "base/platform_path.h"
#include "base/system_reason.h"
#include "base/windows_text.h"
#include "import/folder_swap.h"

namespace {

std::string ParentOf(const std::string& path) {
  const std::string_view leaf = LastPathComponent(path);
  return path.substr(0, path.size() - leaf.size());
}

bool Move(const std::string& from, const std::string& to) {
  return MoveFileExW(Utf8ToWide(from).c_str(), Utf8ToWide(to).c_str(), MOVEFILE_WRITE_THROUGH) !=
         0;
}

// The first file inside folder that some program holds open without letting it be moved.
std::string HeldFileIn(const std::string& folder) {
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(FileSystemPath(folder), error), end;
       !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) continue;
    const HANDLE handle =
        CreateFileW(it->path().c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_SHARING_VIOLATION) return Utf8OfPath(it->path());
      continue;
    }
    CloseHandle(handle);
  }
  return folder;
}

FolderSwap Failed(const std::string& path, DWORD error) {
  return {false, "", path, WindowsSystemReason(error)};
}

}  // namespace

ImportLock::ImportLock(const std::string& parts_folder) {
  const std::wstring lock = Utf8ToWide(ParentOf(parts_folder) + ".lqx-import.lock");
  for (;;) {
    const HANDLE handle =
        CreateFileW(lock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      handle_ = handle;
      return;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

ImportLock::~ImportLock() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

FolderSwap PutFolderInPlace(const std::string& staged, const std::string& target,
                            const std::string& aside, bool target_exists) {
  if (!target_exists) {
    if (!Move(staged, target)) return Failed(target, GetLastError());
    return {true, "", "", {}};
  }
  if (!Move(target, aside)) {
    const DWORD error = GetLastError();
    return Failed(error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION
                      ? HeldFileIn(target)
                      : target,
                  error);
  }
  if (!Move(staged, target)) {
    const DWORD error = GetLastError();
    Move(aside, target);
    return Failed(target, error);
  }
  return {true, aside, "", {}};
}
