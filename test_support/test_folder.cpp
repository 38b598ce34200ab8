/*
 * Builds PNG bytes for tests with zlib and manages temporary test folders. MakePngHeaderBytes
 * writes the signature and an IHDR chunk. MakePngBytes and MakePngBytesOf append one
 * zlib-compressed IDAT chunk and an IEND. TempFolder creates a fresh parent directory with the
 * named leaf inside it, and its destructor removes the whole parent. AddPng and AddFile write into
 * the leaf through WriteFileBytes.
 */
#include "test_support/test_folder.h"

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "base/platform_file.h"

namespace {

// PNG integers are stored most significant byte first, so the shifts run 24, 16, 8, 0.
void AppendBigEndian32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The CRC covers the type and the data but not the length, so body joins those two and is
// checksummed after it is appended.
void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
  AppendBigEndian32(out, static_cast<uint32_t>(data.size()));
  std::string body(type);
  body += data;
  out += body;
  const auto* bytes = reinterpret_cast<const Bytef*>(body.data());
  AppendBigEndian32(out, static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(body.size()))));
}

}  // namespace

std::string MakePngHeaderBytes(uint32_t width, uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  AppendBigEndian32(ihdr, width);
  AppendBigEndian32(ihdr, height);
  // Bit depth 8 and colour type 6, followed by the compression, filter and interlace methods, all
  // 0.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
  AppendChunk(png, "IHDR", ihdr);
  return png;
}

std::string MakePngBytes(uint32_t width, uint32_t height) {
  std::string png = MakePngHeaderBytes(width, height);
  // Each row is one filter byte and width × 4 RGBA bytes, all zero; for example, 2 × 3 gives 3 × 9
  // = 27 bytes.
  const std::string raw(static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 4), '\0');
  // compressBound sizes a buffer compress cannot overflow; compress then sets packed_size to the
  // bytes actually written, and only those go into the IDAT.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<Bytef> packed(packed_size);
  compress(packed.data(), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  AppendChunk(png, "IDAT", std::string_view(reinterpret_cast<char*>(packed.data()), packed_size));
  AppendChunk(png, "IEND", "");
  return png;
}

// raw is packed as given; its length is not checked against width and height.
std::string MakePngBytesOf(uint32_t width, uint32_t height, const std::string& raw) {
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<Bytef> packed(packed_size);
  compress2(packed.data(), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), Z_BEST_SPEED);
  std::string png = MakePngHeaderBytes(width, height);
  AppendChunk(png, "IDAT", std::string_view(reinterpret_cast<char*>(packed.data()), packed_size));
  AppendChunk(png, "IEND", "");
  return png;
}

std::set<std::string> ListFolder(const std::string& path) {
  std::set<std::string> names;
  // Each name is copied from its UTF-8 form, so non-ASCII names come out as UTF-8 bytes; the set
  // keeps them sorted.
  for (const auto& entry : std::filesystem::directory_iterator(FileSystemPath(path))) {
    const std::u8string name = entry.path().filename().u8string();
    names.emplace(name.begin(), name.end());
  }
  return names;
}

std::string ReadFileBytes(const std::string& path) { return ReadFileContent(path); }

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream file(FileSystemPath(path), std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The stream state is checked after the write, so a failed open or write both throw with the
  // path.
  if (!file) throw std::runtime_error("cannot write " + path);
}

TempFolder::TempFolder(std::string_view leaf) {
#ifdef _WIN32
  // No mkdtemp on Windows: try fresh names until one can be created. Paths are UTF-8 inside.
  std::random_device seed;
  // Tries random names until one is created; an existing name makes create_directory return false,
  // and after 101 failed attempts it throws.
  for (int attempt = 0; parent_.empty(); ++attempt) {
    const auto candidate =
        std::filesystem::temp_directory_path() / ("lqx-test-" + std::to_string(seed()));
    if (std::filesystem::create_directory(candidate)) {
      const std::u8string utf8 = candidate.u8string();
      parent_.assign(utf8.begin(), utf8.end());
    } else if (attempt == 100) {
      throw std::runtime_error("cannot create a temporary folder");
    }
  }
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "lqx-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  parent_ = pattern;
#endif
  // The leaf lives inside parent_, so removing parent_ also removes the leaf and everything in it.
  path_ = JoinFolderEntry(parent_, leaf);
  std::filesystem::create_directories(FileSystemPath(path_));
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Tests may leave read-only folders behind; give write permission back before removing.
  for (auto it = std::filesystem::recursive_directory_iterator(FileSystemPath(parent_), ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // Write permission is added to the existing bits, not set in their place; errors are ignored,
    // so the destructor does not fail on entries it cannot change.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  // The parent is removed rather than path_, so nothing the test created next to the leaf is left
  // behind.
  std::filesystem::remove_all(FileSystemPath(parent_), ignored);
}

void TempFolder::AddPng(std::string_view name, uint32_t width, uint32_t height) const {
  // File joins the name as the program joins paths, so paths in errors match the ones tests
  // expect.
  WriteFileBytes(File(name), MakePngBytes(width, height));
}

void TempFolder::AddFile(std::string_view name, std::string_view bytes) const {
  WriteFileBytes(File(name), bytes);
}
