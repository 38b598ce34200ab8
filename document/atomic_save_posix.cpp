// The atomic save on POSIX systems. On Linux the content goes into an unnamed file (O_TMPFILE)
// that gets a name only once it is complete and flushed, so a save killed while writing leaves
// nothing behind; where that is not supported, into a named temporary file beside the target.
//
// A leftover of a killed save is told from a save in progress by a lock, not by its age: every
// save holds an exclusive flock() on its temporary file from before the file has a name until it
// is gone, and the kernel drops the lock the moment its process dies, however it dies. So a later
// save removes a killed run's file at once and never the file of a save that is still writing,
// however slow (on this machine or on another that shares the folder through a file system with
// locks). Only files of exactly our name pattern for that target, owned by the same user, are
// considered.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "base/file_error.h"
#include "base/system_reason.h"
#include "document/atomic_save.h"
#include "document/temporary_name.h"

namespace {

// The directory that holds path, for the temporary file and the fsync after the rename.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Follows the links at the end of path to the path of what they lead to, which need not exist:
// replacing that keeps the link a link. Returns 0 or the error.
int FollowLinks(std::string& path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return 0;
    std::string target(static_cast<size_t>(info.st_size) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return errno;
    if (static_cast<size_t>(length) >= target.size()) continue;  // changed meanwhile: read again
    target.resize(static_cast<size_t>(length));
    if (target.empty()) return ENOENT;
    // A relative target is read from the link's own directory.
    const size_t slash = path.rfind('/');
    if (target[0] == '/' || slash == std::string::npos) {
      path = std::move(target);
    } else {
      path.resize(slash + 1);
      path += target;
    }
  }
  return ELOOP;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Hands what has been written to the disk a megabyte at a time while the rest of the document is
// still being made, so that the fsync at the end waits for the last piece, not for all of it.
// Only a hint: on systems without it, or when it fails, the fsync does all the work.
class EarlyWriteback {
 public:
  explicit EarlyWriteback(int fd) : fd_(fd) {}

  void Wrote(size_t bytes) {
    written_ += static_cast<off_t>(bytes);
#ifdef __linux__
    if (written_ - handed_ >= kStep) {
      sync_file_range(fd_, handed_, written_ - handed_, SYNC_FILE_RANGE_WRITE);
      handed_ = written_;
    }
#endif
  }

 private:
  static constexpr off_t kStep = off_t{1} << 20;
  int fd_;
  off_t written_ = 0;
  off_t handed_ = 0;
};

// Runs the producer into fd. Returns 0 or the error of the failing write.
int WriteContent(int fd, const ContentProducer& produce, bool hint_writeback) {
  int error = 0;
  EarlyWriteback writeback(fd);
  produce([fd, &error, &writeback, hint_writeback](std::string_view piece) {
    if (error == 0 && !WriteAll(fd, piece)) error = errno;
    if (error == 0 && hint_writeback) writeback.Wrote(piece.size());
    return error == 0;
  });
  return error;
}

void LockExclusively(int fd) {
  // Without locks (some network file systems) a later save cannot lock the file either, and so
  // leaves it alone: the lock only ever keeps files.
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

void SyncDirectory(const std::string& directory) {
  // Makes the rename itself durable. A file system that cannot sync a directory still has the
  // complete file in place, so a failure here is no failure of the save.
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The temporary file of one save: open, locked, and unnamed or named.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string target) : target_(std::move(target)) {}
  ~TemporaryFile() { Discard(); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  // Empty while the file has no name of its own.
  const std::string& name() const { return name_; }

  // Returns 0 or the error that keeps the file from being made. named: the file has its name
  // from the start, for another program to write it by.
  int Open(bool named = false) {
#if defined(__linux__) && defined(O_TMPFILE)
    if (!named) fd_ = open(DirectoryOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // The file is named later through /proc; without /proc it could not be named at all.
    if (fd_ >= 0 && access(ProcPath().c_str(), F_OK) == 0) {
      LockExclusively(fd_);
      return 0;
    }
    // Unsupported by the kernel or the file system: a named file gives the real error, if any.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
      name_ = TemporaryNameBeside(target_, random_);  // O_EXCL: an existing file is never reused
      fd_ = open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0) {
        const int error = errno;
        name_.clear();
        if (error == EEXIST) continue;
        return error;
      }
      LockExclusively(fd_);
      // A later save may have taken the file for a leftover between the create and the lock.
      struct stat by_name {
      }, opened{};
      if (stat(name_.c_str(), &by_name) == 0 && fstat(fd_, &opened) == 0 &&
          SameFile(by_name, opened)) {
        return 0;
      }
      close(fd_);
      fd_ = -1;
      name_.clear();
    }
    return EEXIST;
  }

  // Puts the complete file at the target. Without replace, a file at the target stays and the
  // answer is EEXIST. Returns 0 or the error.
  int PutInPlace(bool replace) {
    if (!replace) return PutInPlaceIfFree();
    if (name_.empty()) {
      if (const int error = GiveName()) return error;
    }
    if (rename(name_.c_str(), target_.c_str()) != 0) return errno;
    name_.clear();
    return 0;
  }

  // Leaves nothing behind: an unnamed file goes with its descriptor.
  void Discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!name_.empty()) unlink(name_.c_str());
    name_.clear();
  }

 private:
  std::string ProcPath() const { return "/proc/self/fd/" + std::to_string(fd_); }

  int Link(const std::string& to) const {
    return linkat(AT_FDCWD, ProcPath().c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0
               ? 0
               : errno;
  }

  // Links the unnamed file to a temporary name, still under its lock, for the rename.
  int GiveName() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string name = TemporaryNameBeside(target_, random_);
      const int error = Link(name);
      if (error == EEXIST) continue;
      if (error == 0) name_ = name;
      return error;
    }
    return EEXIST;
  }

  int PutInPlaceIfFree() {
    if (name_.empty()) return Link(target_);  // link() never replaces
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
      name_.clear();
      return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    if (link(name_.c_str(), target_.c_str()) == 0) {
      unlink(name_.c_str());
      name_.clear();
      return 0;
    }
    if (errno == EEXIST) return EEXIST;
    // A file system without links of any kind: the check and the rename are two steps there.
    struct stat info {};
    if (lstat(target_.c_str(), &info) == 0) return EEXIST;
    return PutInPlace(true);
  }

  std::string target_;
  std::string name_;  // empty while the file has no name of its own
  int fd_ = -1;
  std::mt19937_64 random_{std::random_device{}()};
};

// A character device or a pipe takes the content as it comes: it cannot be replaced, and
// replacing the link that leads to it would lose where the output was meant to go.
SaveResult WriteStraightInto(const std::string& path, const ContentProducer& produce) {
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {false, path, SystemReason(errno)};
  int error = 0;
  try {
    error = WriteContent(fd, produce, false);
  } catch (...) {
    close(fd);
    throw;
  }
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return {false, path, SystemReason(error)};
  return {true, path, {}};
}

// Removes the file when it is a leftover: a regular file of this user that no process holds
// locked. The lock is taken on the file found by name and the name checked again before the
// unlink, so a file put there meanwhile is never the one removed.
void RemoveIfStale(const std::string& file) {
  struct stat found {};
  if (lstat(file.c_str(), &found) != 0 || !S_ISREG(found.st_mode) || found.st_uid != geteuid()) {
    return;
  }
  const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {
  }, again{};
  if (fstat(fd, &opened) == 0 && SameFile(opened, found) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      lstat(file.c_str(), &again) == 0 && SameFile(again, opened)) {
    unlink(file.c_str());
  }
  close(fd);
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& path) {
  std::string target = path;
  if (FollowLinks(target) != 0) return;
  const size_t slash = target.rfind('/');
  const std::string leaf = slash == std::string::npos ? target : target.substr(slash + 1);
  if (leaf.empty()) return;
  const std::string directory = DirectoryOf(target);
  const std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
  if (!dir) return;
  while (const dirent* entry = readdir(dir.get())) {
    if (IsTemporaryNameOf(entry->d_name, leaf)) {
      RemoveIfStale((directory == "/" ? "" : directory) + "/" + entry->d_name);
    }
  }
}

namespace {

// What a save finds at its path before it starts: nothing, a regular file, or the reason it
// cannot replace what is there. The target is the path with its links followed.
struct SaveStart {
  bool replacing = false;
  struct stat old_file {};
  std::string target;
  SaveResult failure;  // saved stays false; a path set says the save cannot go on
};

SaveStart LookAtTarget(const std::string& path) {
  SaveStart start;
  const auto fail = [&](MadeText reason) {
    start.failure = SaveResult{false, path, std::move(reason)};
    return start;
  };
  if (path.empty()) return fail(SystemReason(ENOENT));
  // stat follows every link, also those of /proc/self/fd that lead to no path at all.
  start.replacing = stat(path.c_str(), &start.old_file) == 0;
  if (start.replacing && S_ISDIR(start.old_file.st_mode)) return fail(SystemReason(EISDIR));
  start.target = path;
  if (const int error = FollowLinks(start.target)) return fail(SystemReason(error));
  return start;
}

// Flushes the complete temporary file and puts it at the target. A replaced file's permissions
// go to its successor; a new one keeps those a plain create gives (0666 less the umask).
SaveResult PutTemporaryInPlace(TemporaryFile& temp, const std::string& path, const SaveStart& start,
                               const ReplaceCheck& may_replace) {
  const auto fail = [&path](int error) { return SaveResult{false, path, SystemReason(error)}; };
  int error = 0;
  if ((start.replacing && fchmod(temp.fd(), start.old_file.st_mode & 0777) != 0) ||
      fsync(temp.fd()) != 0) {
    error = errno;
  }
  if (error == 0) error = temp.PutInPlace(!may_replace);
  if (error == EEXIST && may_replace) {
    if (!may_replace()) return {false, path, {}, true};
    error = temp.PutInPlace(true);
  }
  if (error != 0) return fail(error);
  // The descriptor stays open up to here: it names the unnamed file and holds the lock. Its close
  // has nothing left to report once the fsync succeeded.
  temp.Discard();
  SyncDirectory(DirectoryOf(start.target));
  return {true, path, {}};
}

}  // namespace

SaveResult SaveFileAtomically(const std::string& path, const ContentProducer& produce,
                              const ReplaceCheck& may_replace) {
  SaveStart start = LookAtTarget(path);
  if (!start.failure.path.empty()) return start.failure;
  if (start.replacing && (S_ISCHR(start.old_file.st_mode) || S_ISFIFO(start.old_file.st_mode))) {
    return WriteStraightInto(path, produce);
  }
  if (start.replacing && !S_ISREG(start.old_file.st_mode)) {
    return {false, path, MadeText("not a regular file")};
  }
  RemoveStaleTemporaryFiles(start.target);

  TemporaryFile temp(start.target);
  if (const int error = temp.Open()) return {false, path, SystemReason(error)};
  // A throwing producer: temp cleans up.
  if (const int error = WriteContent(temp.fd(), produce, true)) {
    return {false, path, SystemReason(error)};
  }
  return PutTemporaryInPlace(temp, path, start, may_replace);
}

struct TemporaryFileBeside::Held {
  Held(std::string target_path, SaveStart save_start)
      : path(std::move(target_path)), start(std::move(save_start)), file(start.target) {}

  std::string path;
  SaveStart start;
  TemporaryFile file;
};

TemporaryFileBeside::TemporaryFileBeside(const std::string& target) {
  SaveStart start = LookAtTarget(target);
  if (!start.failure.path.empty()) throw FileError(target, start.failure.reason);
  // Another program writes it by name: a device or a pipe could not be put in place.
  if (start.replacing && !S_ISREG(start.old_file.st_mode)) {
    throw FileError(target, MadeText("not a regular file"));
  }
  RemoveStaleTemporaryFiles(start.target);
  held_ = std::make_unique<Held>(target, std::move(start));
  if (const int error = held_->file.Open(true)) throw FileError(target, SystemReason(error));
}

TemporaryFileBeside::~TemporaryFileBeside() = default;

const std::string& TemporaryFileBeside::path() const { return held_->file.name(); }

SaveResult TemporaryFileBeside::PutInPlace(const ReplaceCheck& may_replace) {
  SaveResult result = PutTemporaryInPlace(held_->file, held_->path, held_->start, may_replace);
  held_->file.Discard();
  return result;
}
