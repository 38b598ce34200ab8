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

#include "base/file_error.h"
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

namespace {

// What a save finds at its path before it starts: nothing, a file it may replace, or the reason
// it cannot.
struct SaveStart {
  std::wstring wide_path;
  DWORD old_attributes = INVALID_FILE_ATTRIBUTES;
  DWORD failure = ERROR_SUCCESS;

  bool replacing() const { return old_attributes != INVALID_FILE_ATTRIBUTES; }
};

SaveStart LookAtTarget(const std::string& path) {
  SaveStart start;
  if (path.empty()) {
    start.failure = ERROR_PATH_NOT_FOUND;
    return start;
  }
  start.wide_path = Utf8ToWide(path);
  start.old_attributes = GetFileAttributesW(start.wide_path.c_str());
  // A folder of the document's name: the rename would only say "access denied".
  if (start.replacing() && (start.old_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    start.failure = ERROR_ALREADY_EXISTS;
  }
  // NTFS refuses to rename over a read-only file; asking first gives the same answer on every
  // file system and leaves no temporary file to clean up.
  if (start.replacing() && (start.old_attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    start.failure = ERROR_ACCESS_DENIED;
  }
  return start;
}

// Creates a temporary file beside path that no other file of that name was; share: what other
// handles may do with it meanwhile.
HANDLE CreateTemporaryBeside(const std::string& path, DWORD access, DWORD share, std::wstring& temp,
                             DWORD& failure) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = Utf8ToWide(TemporaryNameBeside(path, random));
    const HANDLE file = CreateFileW(temp.c_str(), access, share, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    if (GetLastError() != ERROR_FILE_EXISTS) {
      failure = GetLastError();
      return INVALID_HANDLE_VALUE;
    }
  }
  failure = ERROR_FILE_EXISTS;
  return INVALID_HANDLE_VALUE;
}

// Puts the complete, closed temporary file at the target, or removes it.
SaveResult MoveTemporaryInPlace(const std::wstring& temp, const std::string& path,
                                const SaveStart& start, const ReplaceCheck& may_replace) {
  if (start.replacing() && (start.old_attributes & kKeptAttributes) != 0) {
    SetFileAttributesW(temp.c_str(), start.old_attributes & kKeptAttributes);
  }
  // WRITE_THROUGH: the call returns only once the rename is on the disk. Without
  // REPLACE_EXISTING the rename fails on a file that appeared meanwhile; the question decides.
  const auto move = [&](DWORD replace) {
    return MoveFileExW(temp.c_str(), start.wide_path.c_str(), replace | MOVEFILE_WRITE_THROUGH)
               ? ERROR_SUCCESS
               : GetLastError();
  };
  DWORD error = move(may_replace ? 0 : MOVEFILE_REPLACE_EXISTING);
  if ((error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) && may_replace) {
    if (!may_replace()) {
      DeleteFileW(temp.c_str());
      return {false, path, {}, true};
    }
    error = move(MOVEFILE_REPLACE_EXISTING);
  }
  if (error != ERROR_SUCCESS) {
    DeleteFileW(temp.c_str());
    return {false, path, WindowsSystemReason(error)};
  }
  return {true, path, {}};
}

}  // namespace

SaveResult SaveFileAtomically(const std::string& path, const ContentProducer& produce,
                              const ReplaceCheck& may_replace) {
  const auto fail = [&path](DWORD error) {
    return SaveResult{false, path, WindowsSystemReason(error)};
  };
  const SaveStart start = LookAtTarget(path);
  if (start.failure != ERROR_SUCCESS) return fail(start.failure);

  RemoveStaleTemporaryFiles(path);

  std::wstring temp;
  DWORD error = ERROR_SUCCESS;
  const HANDLE file = CreateTemporaryBeside(path, GENERIC_WRITE, 0, temp, error);
  if (file == INVALID_HANDLE_VALUE) return fail(error);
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
  if (error != ERROR_SUCCESS) {
    DeleteFileW(temp.c_str());
    return fail(error);
  }
  return MoveTemporaryInPlace(temp, path, start, may_replace);
}

struct TemporaryFileBeside::Held {
  std::string target;
  SaveStart start;
  std::string path;
  std::wstring wide_path;  // empty once put in place
};

TemporaryFileBeside::TemporaryFileBeside(const std::string& target)
    : held_(std::make_unique<Held>()) {
  held_->target = target;
  held_->start = LookAtTarget(target);
  if (held_->start.failure != ERROR_SUCCESS) {
    throw FileError(target, WindowsSystemReason(held_->start.failure));
  }
  RemoveStaleTemporaryFiles(target);
  // Closed at once, for the other program to open as it likes. While it writes, its own handle
  // keeps a later save from taking the file for a leftover; before and after, the file's age.
  DWORD failure = ERROR_SUCCESS;
  const HANDLE file = CreateTemporaryBeside(target, GENERIC_WRITE, 0, held_->wide_path, failure);
  if (file == INVALID_HANDLE_VALUE) throw FileError(target, WindowsSystemReason(failure));
  CloseHandle(file);
  held_->path = WideToUtf8(held_->wide_path);
}

TemporaryFileBeside::~TemporaryFileBeside() {
  if (!held_->wide_path.empty()) DeleteFileW(held_->wide_path.c_str());
}

const std::string& TemporaryFileBeside::path() const { return held_->path; }

SaveResult TemporaryFileBeside::PutInPlace(const ReplaceCheck& may_replace) {
  const std::wstring temp = std::move(held_->wide_path);
  held_->wide_path.clear();
  const HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD error =
      file == INVALID_HANDLE_VALUE || !FlushFileBuffers(file) ? GetLastError() : ERROR_SUCCESS;
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (error != ERROR_SUCCESS) {
    DeleteFileW(temp.c_str());
    return {false, held_->target, WindowsSystemReason(error)};
  }
  return MoveTemporaryInPlace(temp, held_->target, held_->start, may_replace);
}
