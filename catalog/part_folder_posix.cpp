#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/file_error.h"
#include "catalog/part_folder.h"
#include "base/platform_path.h"

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

bool IsRegularFile(const std::string& folder, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  // A link counts when it leads to a regular file; stat follows it.
  struct stat info;
  return stat(JoinFolderEntry(folder, entry.d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct FileCloser {
  int fd;
  ~FileCloser() { close(fd); }
};

}  // namespace

NameList DiskFolderAccess::ListPngNames(const std::string& folder) {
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
    if (name[0] != '.' && HasPngExtension(name) && IsRegularFile(folder, *entry)) {
      names.push_back(name);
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
