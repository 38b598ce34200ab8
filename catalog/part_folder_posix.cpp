#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "base/file_error.h"
#include "base/platform_path.h"
#include "catalog/part_folder.h"

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

NotAFileKind KindOfMode(mode_t mode) {
  if (S_ISDIR(mode)) return NotAFileKind::kFolder;
  if (S_ISFIFO(mode)) return NotAFileKind::kNamedPipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return NotAFileKind::kDevice;
  if (S_ISSOCK(mode)) return NotAFileKind::kSocket;
  return NotAFileKind::kOther;
}

// What the entry is unless it is a regular file, or a link to one. The type readdir gives settles
// most entries without a stat; a link (or a file system that gives no type) is followed.
std::optional<NotAFileKind> NotAFileKindOf(const std::string& folder, const dirent& entry) {
  switch (entry.d_type) {
    case DT_REG:
      return std::nullopt;
    case DT_DIR:
      return NotAFileKind::kFolder;
    case DT_FIFO:
      return NotAFileKind::kNamedPipe;
    case DT_CHR:
    case DT_BLK:
      return NotAFileKind::kDevice;
    case DT_SOCK:
      return NotAFileKind::kSocket;
    default:
      break;
  }
  const std::string path = JoinFolderEntry(folder, entry.d_name);
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISREG(info.st_mode)) return std::nullopt;
    return KindOfMode(info.st_mode);
  }
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return NotAFileKind::kDanglingLink;
  return NotAFileKind::kOther;
}

struct FileCloser {
  int fd;
  ~FileCloser() { close(fd); }
};

}  // namespace

NameList DiskFolderAccess::ListPngEntries(const std::string& folder,
                                          std::vector<NotAFile>& not_files) {
  NameList names;
  const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) {
    if (errno == ENOENT || errno == ENOTDIR) return names;
    throw FileError(folder, std::strerror(errno));
  }
  errno = 0;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    // Names beginning with "." are hidden on POSIX.
    if (name[0] != '.' && HasPngExtension(name)) {
      if (const auto kind = NotAFileKindOf(folder, *entry)) {
        not_files.push_back({std::string(name), *kind});
      } else {
        names.push_back(name);
      }
    }
    errno = 0;
  }
  if (errno != 0) throw FileError(folder, std::strerror(errno));
  return names;
}

PngSize DiskFolderAccess::ReadPngSize(const std::string& path) {
  // The listing keeps regular files only, but the name may have become a pipe or a link to a
  // device since: O_NONBLOCK keeps the open of a pipe from waiting for a writer, and only a
  // regular file is read, so no run waits on a pipe or reads a device without end.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw FileError(path, std::strerror(errno));
  const FileCloser closer{fd};
  struct stat info {};
  if (fstat(fd, &info) != 0) throw FileError(path, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) throw FileError(path, "not a regular file");
  unsigned char header[kPngHeaderBytes];
  size_t have = 0;
  while (have < sizeof header) {
    const ssize_t got = read(fd, header + have, sizeof header - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError(path, std::strerror(errno));
    if (got == 0) break;
    have += static_cast<size_t>(got);
  }
  return ParsePngHeader(header, have, path);
}
