// The atomic save on Windows: a new file beside the target (CreateFileW with CREATE_NEW), written,
// flushed, then renamed over the target with MoveFileExW. Paths go through the wide API, so the
// document of a Japanese folder is saved whatever the ANSI code page.
#include <windows.h>

#include <random>

#include "base/windows_text.h"
#include "document/atomic_save.h"
#include "document/temporary_name.h"

namespace {

// Attributes a replaced document hands on to its successor. Read-only is not among them: a
// read-only document is not replaced at all.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

SaveResult SaveFileAtomically(const std::string& path, const ContentProducer& produce) {
  const auto fail = [&path](DWORD error) {
    return SaveResult{false, path, WindowsErrorText(error)};
  };
  if (path.empty()) return fail(ERROR_PATH_NOT_FOUND);

  const std::wstring wide_path = Utf8ToWide(path);
  const DWORD old_attributes = GetFileAttributesW(wide_path.c_str());
  const bool replacing = old_attributes != INVALID_FILE_ATTRIBUTES;
  // A folder of the document's name: the rename would only say "access denied".
  if (replacing && (old_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return fail(ERROR_ALREADY_EXISTS);
  }
  // NTFS refuses to rename over a read-only file; asking first gives the same answer on every
  // file system and leaves no temporary file to clean up.
  if (replacing && (old_attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return fail(ERROR_ACCESS_DENIED);
  }

  std::random_device seed;
  std::mt19937_64 random(seed());
  std::wstring temp;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; file == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
    temp = Utf8ToWide(TemporaryNameBeside(path, random));
    file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
      return fail(GetLastError());
    }
  }
  if (file == INVALID_HANDLE_VALUE) return fail(ERROR_FILE_EXISTS);

  DWORD error = ERROR_SUCCESS;
  try {
    produce([file, &error](std::string_view piece) {
      if (error == ERROR_SUCCESS && !WriteAll(file, piece)) error = GetLastError();
      return error == ERROR_SUCCESS;
    });
  } catch (...) {  // a producer that fails leaves no temporary file behind either
    CloseHandle(file);
    DeleteFileW(temp.c_str());
    throw;
  }
  if (error == ERROR_SUCCESS && !FlushFileBuffers(file)) error = GetLastError();
  if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
  if (error == ERROR_SUCCESS && replacing && (old_attributes & kKeptAttributes) != 0) {
    SetFileAttributesW(temp.c_str(), old_attributes & kKeptAttributes);
  }
  // WRITE_THROUGH: the call returns only once the rename is on the disk.
  if (error == ERROR_SUCCESS && !MoveFileExW(temp.c_str(), wide_path.c_str(),
                                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
  }
  if (error != ERROR_SUCCESS) {
    DeleteFileW(temp.c_str());
    return fail(error);
  }
  return {true, path, ""};
}
