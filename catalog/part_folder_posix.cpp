#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/file_error.h"
#include "base/platform_path.h"
#include "base/system_reason.h"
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

// The listing keeps regular files only, but a name may have become a pipe or a link to a device
// since: O_NONBLOCK keeps the open of a pipe from waiting for a writer, and only a regular file is
// read (ReadOpenPicture), so no run waits on a pipe or reads a device without end.
constexpr int kPictureOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Reads the PNG header of the file open as fd, and closes it. path_of() gives the path an error
// names; it is made only when there is an error.
template <typename PathOf>
PngSize ReadOpenPicture(int fd, const PathOf& path_of) {
  const FileCloser closer{fd};
  struct stat info {};
  if (fstat(fd, &info) != 0) throw FileError(path_of(), SystemReason(errno));
  if (!S_ISREG(info.st_mode)) throw FileError(path_of(), MadeText("not a regular file"));
  unsigned char header[kPngHeaderBytes];
  size_t have = 0;
  while (have < sizeof header) {
    const ssize_t got = read(fd, header + have, sizeof header - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError(path_of(), SystemReason(errno));
    if (got == 0) break;
    have += static_cast<size_t>(got);
  }
  try {
    return ParsePngHeader(header, have, {});
  } catch (const FileError& error) {
    throw FileError(path_of(), error.made_reason());
  }
}

// Reads the whole file open as fd into buffer, walks its chunks (and with kImageData inflates its
// image data), and closes it. Errors name path_of() as ReadOpenPicture's do.
template <typename PathOf>
PngLayout ReadOpenPictureWhole(int fd, PictureCheck check, std::vector<unsigned char>& buffer,
                               const PathOf& path_of) {
  const FileCloser closer{fd};
  struct stat info {};
  if (fstat(fd, &info) != 0) throw FileError(path_of(), SystemReason(errno));
  if (!S_ISREG(info.st_mode)) throw FileError(path_of(), MadeText("not a regular file"));
  // One read of the size the file has; a file that grows meanwhile is read as it was.
  buffer.resize(static_cast<size_t>(info.st_size));
  size_t have = 0;
  while (have < buffer.size()) {
    const ssize_t got = read(fd, buffer.data() + have, buffer.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError(path_of(), SystemReason(errno));
    if (got == 0) break;
    have += static_cast<size_t>(got);
  }
  try {
    return CheckPngBytes(std::span(buffer.data(), have), {}, check);
  } catch (const FileError& error) {
    throw FileError(path_of(), error.made_reason());
  }
}

// The pictures of a folder opened once: each is opened by its name relative to the folder, so
// the system looks up one name, not the whole path, and no path is put together unless an error
// names it.
class PicturesInDirectory : public FolderPictures {
 public:
  PicturesInDirectory(int dir, std::string folder) : dir_(dir), folder_(std::move(folder)) {}
  PicturesInDirectory(const PicturesInDirectory&) = delete;
  PicturesInDirectory& operator=(const PicturesInDirectory&) = delete;
  ~PicturesInDirectory() override { close(dir_); }

  PngSize ReadPngSize(std::string_view name) override {
    name_.assign(name);  // the system wants it ending in a NUL byte
    const auto path_of = [this, name] { return JoinFolderEntry(folder_, name); };
    const int fd = openat(dir_, name_.c_str(), kPictureOpenFlags);
    if (fd < 0) {
      const int error = errno;
      throw FileError(path_of(), SystemReason(error));
    }
    return ReadOpenPicture(fd, path_of);
  }

  PngLayout ReadPicture(std::string_view name, PictureCheck check) override {
    name_.assign(name);
    const auto path_of = [this, name] { return JoinFolderEntry(folder_, name); };
    const int fd = openat(dir_, name_.c_str(), kPictureOpenFlags);
    if (fd < 0) {
      const int error = errno;
      throw FileError(path_of(), SystemReason(error));
    }
    return ReadOpenPictureWhole(fd, check, buffer_, path_of);
  }

 private:
  int dir_;
  std::string folder_;
  std::string name_;
  std::vector<unsigned char> buffer_;  // kept from picture to picture
};

}  // namespace

NameList DiskFolderAccess::ListPngEntries(const std::string& folder,
                                          std::vector<NotAFile>& not_files) {
  NameList names;
  const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) {
    if (errno == ENOENT || errno == ENOTDIR) return names;
    throw FileError(folder, SystemReason(errno));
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
  if (errno != 0) throw FileError(folder, SystemReason(errno));
  return names;
}

PngSize DiskFolderAccess::ReadPngSize(const std::string& path) {
  const int fd = open(path.c_str(), kPictureOpenFlags);
  if (fd < 0) throw FileError(path, SystemReason(errno));
  return ReadOpenPicture(fd, [&path] { return path; });
}

PngLayout DiskFolderAccess::ReadPicture(const std::string& path, PictureCheck check) {
  const int fd = open(path.c_str(), kPictureOpenFlags);
  if (fd < 0) throw FileError(path, SystemReason(errno));
  std::vector<unsigned char> buffer;
  return ReadOpenPictureWhole(fd, check, buffer, [&path] { return path; });
}

std::unique_ptr<FolderPictures> DiskFolderAccess::OpenPictures(const std::string& folder) {
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened now is read picture by picture, so that each one gets its own
  // error.
  if (dir < 0) return PartFolderAccess::OpenPictures(folder);
  return std::make_unique<PicturesInDirectory>(dir, folder);
}
