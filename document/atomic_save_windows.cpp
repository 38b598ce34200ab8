// The atomic save on Windows: a new file beside the target (CreateFileW with CREATE_NEW), written,
// flushed, then renamed over the target with MoveFileExW (without MOVEFILE_REPLACE_EXISTING when
// a file that appeared meanwhile is not to be replaced). Paths go through the wide API, so the
// document of a Japanese folder is saved whatever the ANSI code page.
//
// A leftover of a killed save is told from a save in progress by its handle: a save holds its
// temporary file open without sharing until it is complete, so a file that can be opened
// exclusively belongs to no running save. The few instants between the close and the rename are
// covered by an age: only a file last written more than a minute ago is taken for a leftover.
#include <windows.h>

#include <random>

#include "base/platform_path.h"
#include "base/system_reason.h"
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

// Deletes the file when nothing holds it open and it was last written over a minute ago.
void RemoveIfStale(const std::wstring& file) {
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  FILETIME written{};
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  BY_HANDLE_FILE_INFORMATION info{};
  constexpr ULONGLONG kMinute = 60ull * 10000000ull;  // in 100-nanosecond ticks
  if (GetFileInformationByHandle(handle, &info) &&
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
      GetFileTime(handle, nullptr, nullptr, &written) && ticks(now) > ticks(written) + kMinute) {
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = TRUE;
    SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose);
  }
  CloseHandle(handle);
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& path) {
  const std::string_view leaf = LastPathComponent(path);
  if (leaf.empty()) return;
  const std::string directory = path.substr(0, path.size() - leaf.size());
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileExW(Utf8ToWide(directory + ".*").c_str(), FindExInfoBasic,
                                         &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = WideToUtf8(entry.cFileName);
    if (IsTemporaryNameOf(name, leaf)) RemoveIfStale(Utf8ToWide(directory + name));
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

SaveResult SaveFileAtomically(const std::string& path, const ContentProducer& produce,
                              const ReplaceCheck& may_replace) {
  const auto fail = [&path](DWORD error) {
    return SaveResult{false, path, WindowsSystemReason(error)};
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

  RemoveStaleTemporaryFiles(path);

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
  // WRITE_THROUGH: the call returns only once the rename is on the disk. Without
  // REPLACE_EXISTING the rename fails on a file that appeared meanwhile; the question decides.
  const auto move = [&](DWORD replace) {
    return MoveFileExW(temp.c_str(), wide_path.c_str(), replace | MOVEFILE_WRITE_THROUGH)
               ? ERROR_SUCCESS
               : GetLastError();
  };
  if (error == ERROR_SUCCESS) error = move(may_replace ? 0 : MOVEFILE_REPLACE_EXISTING);
  if ((error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) && may_replace) {
    if (!may_replace()) {
      DeleteFileW(temp.c_str());
      return {false, path, {}, true};
    }
    error = move(MOVEFILE_REPLACE_EXISTING);
  }
  if (error != ERROR_SUCCESS) {
    DeleteFileW(temp.c_str());
    return fail(error);
  }
  return {true, path, {}};
}
