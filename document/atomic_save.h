#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/made_text.h"

// What became of one save: saved, or the path and the reason (the system's, for its error code).
// kept_existing: a file appeared at the path while the save ran and was not to be replaced, so
// nothing was written.
struct SaveResult {
  bool saved = false;
  std::string path;
  MadeText reason;
  bool kept_existing = false;
};

// Produces a file's content by calling write with each piece in order. write returns false once
// the file can take nothing more; the producer may stop there.
using ContentProducer = std::function<void(const std::function<bool(std::string_view)>& write)>;

// Asked when a file is found at the path as the save ends; true replaces it. Empty: replace
// whatever is there.
using ReplaceCheck = std::function<bool()>;

// Replaces the file at path with new content, so that the path holds either its old content or
// all of the new: the content goes to a temporary file in the same directory (on Linux an
// unnamed one), which is flushed to the disk and then put in place in one step. With a
// may_replace, that step never replaces a file that appeared meanwhile unless may_replace says
// so. On failure the old file is left untouched and the temporary file is removed; the reason is
// the system's text for the failing step's error. A path that names a directory fails.
//
// A path that is a link is followed: the file it leads to is replaced, never the link. A
// character device or a pipe (standard output given by name) is written straight into.
// Temporary files of this target that a killed save left behind are removed first, but only
// those no save in progress still holds.
SaveResult SaveFileAtomically(const std::string& path, const ContentProducer& produce,
                              const ReplaceCheck& may_replace = {});
SaveResult SaveFileAtomically(const std::string& path, std::string_view bytes,
                              const ReplaceCheck& may_replace = {});

// Removes the temporary files of the target at path that killed saves left behind; a file that a
// save in progress holds, another user's file and any other name are left alone.
void RemoveStaleTemporaryFiles(const std::string& path);

// A file that another program writes by its name, put at the target afterwards as
// SaveFileAtomically puts its own: an empty file of a temporary name beside the target that
// RemoveStaleTemporaryFiles takes for a leftover only once this process is gone, however it ended
// (on POSIX this process holds its lock; on Windows the other program's open handle and the
// file's age keep it). Removed when the object goes, unless it was put in place. Stale temporary
// files of the target are removed first.
class TemporaryFileBeside {
 public:
  // Throws FileError with the target's path and the reason; a folder, a device or a pipe at the
  // target is refused.
  explicit TemporaryFileBeside(const std::string& target);
  ~TemporaryFileBeside();
  TemporaryFileBeside(const TemporaryFileBeside&) = delete;
  TemporaryFileBeside& operator=(const TemporaryFileBeside&) = delete;

  // Where the other program writes.
  const std::string& path() const;
  // Flushes what the other program wrote to the disk and puts it at the target, with the rules
  // of SaveFileAtomically for may_replace. Afterwards nothing is left to remove.
  SaveResult PutInPlace(const ReplaceCheck& may_replace = {});

 private:
  struct Held;
  std::unique_ptr<Held> held_;
};
