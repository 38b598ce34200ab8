// The atomic save on POSIX systems: open(O_EXCL), write, fsync, rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "document/atomic_save.h"
#include "document/temporary_name.h"

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// The directory that holds path, for the temporary file and the fsync after the rename.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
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

void SyncDirectory(const std::string& directory) {
  // Makes the rename itself durable. A file system that cannot sync a directory still has the
  // complete file in place, so a failure here is no failure of the save.
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

SaveResult SaveFileAtomically(const std::string& path, const ContentProducer& produce) {
  const auto fail = [&path](int error) { return SaveResult{false, path, SystemReason(error)}; };
  if (path.empty()) return fail(ENOENT);

  // A replaced document keeps the permissions of the one it replaces; a new one gets those a
  // plain create would give (0666 less the umask).
  struct stat old_file {};
  const bool replacing = stat(path.c_str(), &old_file) == 0;
  if (replacing && S_ISDIR(old_file.st_mode)) return fail(EISDIR);

  std::random_device seed;
  std::mt19937_64 random(seed());
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = TemporaryNameBeside(path, random);  // O_EXCL: an existing file is never reused
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return fail(errno);
  }
  if (fd < 0) return fail(EEXIST);

  int error = 0;
  try {
    EarlyWriteback writeback(fd);
    produce([fd, &error, &writeback](std::string_view piece) {
      if (error == 0 && !WriteAll(fd, piece)) error = errno;
      if (error == 0) writeback.Wrote(piece.size());
      return error == 0;
    });
  } catch (...) {  // a producer that fails leaves no temporary file behind either
    close(fd);
    unlink(temp.c_str());
    throw;
  }
  if (error == 0 && ((replacing && fchmod(fd, old_file.st_mode & 0777) != 0) || fsync(fd) != 0)) {
    error = errno;
  }
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temp.c_str());
    return fail(error);
  }
  SyncDirectory(DirectoryOf(path));
  return {true, path, ""};
}
