#pragma once

#include <string>

#include "base/made_text.h"

// The file-system steps that put a parts folder built beside its target in place, so that the
// target holds either the old folder whole or the new one whole, and the lock that keeps two
// imports from doing so at once.

// Held by one import at a time for all the parts folders of one parent folder, from construction
// to destruction; a second import waits for it. The system drops it when its process dies,
// however it dies. Where no lock can be had (a folder that cannot be opened, a file system
// without locks) the import goes on unlocked rather than never.
class ImportLock {
 public:
  explicit ImportLock(const std::string& parts_folder);
  ~ImportLock();
  ImportLock(const ImportLock&) = delete;
  ImportLock& operator=(const ImportLock&) = delete;

 private:
#ifdef _WIN32
  void* handle_ = nullptr;  // the lock file's, held without sharing
#else
  int fd_ = -1;  // the parent folder's, flock()ed
#endif
};

// What became of a swap: where the old folder is now (empty when there was none), or the file
// that kept it from happening and the system's reason.
struct FolderSwap {
  bool done = false;
  std::string old_folder;
  std::string failed_path;
  MadeText reason;
};

// Puts the folder staged at target. A target that exists is exchanged with it: on Linux in one
// step, the old folder taking staged's name; elsewhere the old folder first moves to aside and
// staged then takes its place, and a failure in between moves the old folder back. Where a file
// held open inside the old folder keeps it from moving (Windows), failed_path names that file.
FolderSwap PutFolderInPlace(const std::string& staged, const std::string& target,
                            const std::string& aside, bool target_exists);
