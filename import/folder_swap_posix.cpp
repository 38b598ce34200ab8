// On Linux the new parts folder and the old one trade places with renameat2(RENAME_EXCHANGE), so
// that no moment passes without a folder at the target; where the file system cannot exchange,
// the old folder is moved aside first. The lock is flock() on the parent folder itself, which
// leaves no file behind and is dropped by the kernel the moment the holder dies.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/platform_path.h"
#include "base/system_reason.h"
#include "import/folder_swap.h"

namespace {

std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

FolderSwap Failed(const std::string& path, int error) {
  return {false, "", path, SystemReason(error)};
}

}  // namespace

ImportLock::ImportLock(const std::string& parts_folder) {
  const int fd = open(ParentOf(parts_folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  fd_ = fd;
}

ImportLock::~ImportLock() {
  if (fd_ >= 0) close(fd_);
}

FolderSwap PutFolderInPlace(const std::string& staged, const std::string& target,
                            const std::string& aside, bool target_exists) {
  if (!target_exists) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      return {true, "", "", {}};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return Failed(target, errno);
#endif
    // rename() replaces only an empty folder, never a file or a folder with content.
    if (rename(staged.c_str(), target.c_str()) != 0) return Failed(target, errno);
    return {true, "", "", {}};
  }
#ifdef RENAME_EXCHANGE
  if (renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    return {true, staged, "", {}};
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return Failed(target, errno);
#endif
  if (rename(target.c_str(), aside.c_str()) != 0) return Failed(target, errno);
  if (rename(staged.c_str(), target.c_str()) != 0) {
    const int error = errno;
    rename(aside.c_str(), target.c_str());
    return Failed(target, error);
  }
  return {true, aside, "", {}};
}
