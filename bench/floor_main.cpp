// The floor lqx_bench measures lqxgen against: the least work any program must do to turn a
// folder into a document of a known size. It lists the folder, keeps the PNG files, sorts their
// names byte by byte, reads every picture whole (what a generator must read to report each
// picture's size and that it is whole: its chunks and their checksums), and
// saves BYTES bytes (the sorted names, then padding) the safe way: a
// temporary file beside DOCUMENT, fsync, rename. Written plainly and tightly, so that the gap
// to lqxgen is work lqxgen could save, not overhead of the yardstick.
//
//   lqx_bench_floor FOLDER DOCUMENT BYTES

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kBufferBytes = size_t{64} * 1024;

[[noreturn]] void Fail(const std::string& path, const char* what) {
  std::fprintf(stderr, "lqx_bench_floor: cannot %s %s: %s\n", what, path.c_str(),
               std::strerror(errno));
  std::exit(1);
}

bool IsPngName(std::string_view name) {
  if (name.size() < 5 || name[0] == '.') return false;
  const std::string_view ext = name.substr(name.size() - 4);
  return ext[0] == '.' && (ext[1] | 0x20) == 'p' && (ext[2] | 0x20) == 'n' &&
         (ext[3] | 0x20) == 'g';
}

// The PNG names of folder, all in one buffer to keep allocations out of the figure.
std::vector<std::string_view> ListPngNames(const std::string& folder, std::string& pool) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) Fail(folder, "open");
  std::vector<size_t> ends;
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (entry->d_type == DT_REG && IsPngName(name)) {
      pool.append(name);
      ends.push_back(pool.size());
    }
    errno = 0;
  }
  if (errno != 0) Fail(folder, "read");
  closedir(dir);
  std::vector<std::string_view> names;
  names.reserve(ends.size());
  size_t begin = 0;
  for (const size_t end : ends) {
    names.emplace_back(pool.data() + begin, end - begin);
    begin = end;
  }
  return names;
}

// Reads every picture whole into one buffer of its size, as a generator that checks each
// picture's size and chunks must.
void ReadPictures(const std::string& folder, const std::vector<std::string_view>& names) {
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) Fail(folder, "open");
  std::vector<unsigned char> buffer;
  std::string name;
  for (const std::string_view each : names) {
    name.assign(each);
    const int fd = openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(name, "open");
    struct stat info {};
    if (fstat(fd, &info) != 0) Fail(name, "stat");
    buffer.resize(static_cast<size_t>(info.st_size));
    size_t have = 0;
    while (have < buffer.size()) {
      const ssize_t got = read(fd, buffer.data() + have, buffer.size() - have);
      if (got < 0) Fail(name, "read");
      if (got == 0) break;
      have += static_cast<size_t>(got);
    }
    close(fd);
  }
  close(dir);
}

// Writes count bytes to fd: the names one per line, then spaces, through one small buffer so
// that memory stays flat however large the document is.
void WriteDocument(int fd, const std::string& path, const std::vector<std::string_view>& names,
                   uint64_t count) {
  std::array<char, kBufferBytes> buffer{};
  size_t used = 0;
  auto flush = [&] {
    size_t done = 0;
    while (done < used) {
      const ssize_t written = write(fd, buffer.data() + done, used - done);
      if (written < 0) Fail(path, "write");
      done += static_cast<size_t>(written);
    }
    used = 0;
  };
  auto put = [&](std::string_view text) {
    while (!text.empty() && count > 0) {
      const size_t n = std::min<uint64_t>({text.size(), buffer.size() - used, count});
      std::memcpy(buffer.data() + used, text.data(), n);
      used += n;
      count -= n;
      text.remove_prefix(n);
      if (used == buffer.size()) flush();
    }
  };
  for (const std::string_view name : names) {
    put(name);
    put("\n");
  }
  while (count > 0) {
    const size_t n = std::min<uint64_t>(buffer.size() - used, count);
    std::memset(buffer.data() + used, ' ', n);
    used += n;
    count -= n;
    if (used == buffer.size()) flush();
  }
  flush();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: lqx_bench_floor FOLDER DOCUMENT BYTES\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string document = argv[2];
  const uint64_t bytes = std::strtoull(argv[3], nullptr, 10);

  std::string pool;
  std::vector<std::string_view> names = ListPngNames(folder, pool);
  // string_view compares with char_traits<char>::compare, which is memcmp: byte order.
  std::sort(names.begin(), names.end());
  ReadPictures(folder, names);

  const std::string temp = document + ".floor-tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail(temp, "create");
  WriteDocument(fd, temp, names, bytes);
  if (fsync(fd) != 0) Fail(temp, "sync");
  if (close(fd) != 0) Fail(temp, "close");
  if (rename(temp.c_str(), document.c_str()) != 0) Fail(document, "replace");
  return 0;
}
