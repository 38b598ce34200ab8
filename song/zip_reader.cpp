/*
 * Reads zip archives held whole in memory. ReadZipDirectory finds the end-of-directory record from
 * the back and walks the central directory into ZipMember entries. ReadZipMember then reaches one
 * member's data through its local header, copies or inflates it with zlib and checks the size and
 * CRC-32. Offsets taken from the archive are range-checked before use, and a failure yields a
 * problem text in place of members or bytes.
 */
#include "song/zip_reader.h"

#include <zlib.h>

namespace {

constexpr uint32_t kEndOfDirectory = 0x06054b50;
constexpr uint32_t kDirectoryEntry = 0x02014b50;
constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr size_t kEndOfDirectorySize = 22;
constexpr size_t kDirectoryEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kMaxCommentSize = 0xFFFF;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kEncrypted = 1;  // flag bit 0
// Deflate gives at most about 1032 bytes for each byte it reads: a member said to be larger than
// that is damaged, and is refused before its stated size is allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Reads size bytes little-endian, from the highest byte down, so the bytes 01 02 give 0x0201.
// Callers check that the bytes lie within the view first.
uint32_t Little(std::string_view bytes, size_t at, size_t size) {
  uint32_t value = 0;
  for (size_t i = size; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

MadeText AtByte(const char* msgid, uint64_t byte, std::vector<MadeValue> values = {}) {
  values.emplace_back("byte", std::to_string(byte));
  return MadeText(msgid, std::move(values));
}

MadeText Damaged(const ZipMember& member) {
  return AtByte(CatalogueId("{file}, byte {byte}: {member} in the zip archive is damaged"),
                member.local_header, {MadeValue("member", member.name)});
}

// The end-of-directory record: the last one, its comment running to the archive's end.
size_t FindEndOfDirectory(std::string_view archive) {
  if (archive.size() < kEndOfDirectorySize) return std::string_view::npos;
  const size_t last = archive.size() - kEndOfDirectorySize;
  // The record can sit at most a 65535-byte comment before the end, so only that window is
  // searched. Scanning down from the last place it fits finds the record nearest the end first.
  const size_t first = last > kMaxCommentSize ? last - kMaxCommentSize : 0;
  for (size_t at = last + 1; at-- > first;) {
    if (Little(archive, at, 4) == kEndOfDirectory &&
        at + kEndOfDirectorySize + Little(archive, at + 20, 2) == archive.size()) {
      return at;
    }
  }
  return std::string_view::npos;
}

}  // namespace

ZipDirectory ReadZipDirectory(std::string_view archive) {
  ZipDirectory directory;
  const size_t end = FindEndOfDirectory(archive);
  if (end == std::string_view::npos) {
    directory.problem = MadeText("{file} is not a zip archive");
    return directory;
  }
  const auto damaged = [&](size_t byte) {
    directory.members.clear();
    directory.problem = AtByte(
        CatalogueId("{file}, byte {byte}: the zip archive's list of members is damaged"), byte);
    return directory;
  };
  // Offsets 10, 12 and 16 of the record give the total entry count, the directory's size and its
  // start.
  const size_t count = Little(archive, end + 10, 2);
  const size_t directory_size = Little(archive, end + 12, 4);
  size_t at = Little(archive, end + 16, 4);
  // at is known not to exceed end before end - at is taken, so the subtraction cannot wrap.
  if (at > end || directory_size > end - at) return damaged(end);
  for (size_t i = 0; i < count; ++i) {
    if (end - at < kDirectoryEntrySize || Little(archive, at, 4) != kDirectoryEntry) {
      return damaged(at);
    }
    const size_t name_size = Little(archive, at + 28, 2);
    const size_t entry_size =
        kDirectoryEntrySize + name_size + Little(archive, at + 30, 2) + Little(archive, at + 32, 2);
    if (end - at < entry_size) return damaged(at);
    ZipMember member;
    member.flags = static_cast<uint16_t>(Little(archive, at + 8, 2));
    member.method = static_cast<uint16_t>(Little(archive, at + 10, 2));
    member.crc = Little(archive, at + 16, 4);
    member.compressed_size = Little(archive, at + 20, 4);
    member.size = Little(archive, at + 24, 4);
    member.local_header = Little(archive, at + 42, 4);
    member.name = std::string(archive.substr(at + kDirectoryEntrySize, name_size));
    directory.members.push_back(std::move(member));
    at += entry_size;
  }
  return directory;
}

ZipContent ReadZipMember(std::string_view archive, const ZipMember& member, uint64_t max_bytes) {
  ZipContent content;
  if ((member.flags & kEncrypted) != 0 ||
      (member.method != kStored && member.method != kDeflated)) {
    content.problem = MadeText(
        "{file}: {member} in the zip archive is stored in a way this program does not read",
        {MadeValue("member", member.name)});
    return content;
  }
  // The stated size is checked before anything is allocated. The limit is shown in MiB by shifting
  // 20 bits, so 10485760 shows as 10.
  if (member.size > max_bytes) {
    content.problem = MadeText(
        "{file}: {member} in the zip archive is larger than {limit} MiB",
        {MadeValue("member", member.name), MadeValue("limit", std::to_string(max_bytes >> 20))});
    return content;
  }
  // The data follows the local header, whose name and extra field may differ in length from the
  // directory's; the sizes are the directory's, which are right even when the local ones are not.
  const uint64_t header = member.local_header;
  if (header > archive.size() || archive.size() - header < kLocalHeaderSize ||
      Little(archive, header, 4) != kLocalHeader) {
    content.problem = Damaged(member);
    return content;
  }
  const uint64_t data =
      header + kLocalHeaderSize + Little(archive, header + 26, 2) + Little(archive, header + 28, 2);
  if (data > archive.size() || archive.size() - data < member.compressed_size) {
    content.problem = Damaged(member);
    return content;
  }
  const std::string_view packed = archive.substr(data, member.compressed_size);
  if (member.method == kStored) {
    if (member.compressed_size != member.size) {
      content.problem = Damaged(member);
      return content;
    }
    content.bytes = std::string(packed);
  } else {
    // Compressed size plus one caps the stated size: a 10-byte member may claim at most 11 × 1032
    // = 11352 bytes.
    if (member.size > (member.compressed_size + 1) * kMaxDeflateRatio) {
      content.problem = Damaged(member);
      return content;
    }
    // One byte more than stated, so that a stream that inflates to more is seen to.
    content.bytes.resize(member.size + 1);
    z_stream stream{};
    // A negative window size asks zlib for raw deflate data with no zlib header, as zip members
    // hold it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
      content.problem = Damaged(member);
      return content;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(content.bytes.data());
    stream.avail_out = static_cast<uInt>(content.bytes.size());
    const int result = inflate(&stream, Z_FINISH);
    const uint64_t inflated = stream.total_out;
    inflateEnd(&stream);
    // With the whole input and output given, one Z_FINISH call must reach the stream's end. Ending
    // elsewhere, or at a length other than the stated one, is damage.
    if (result != Z_STREAM_END || inflated != member.size) {
      content.bytes.clear();
      content.problem = Damaged(member);
      return content;
    }
    content.bytes.resize(member.size);
  }
  const uint32_t crc =
      static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(content.bytes.data()),
                                  static_cast<uInt>(content.bytes.size())));
  if (crc != member.crc) {
    content.bytes.clear();
    content.problem = Damaged(member);
  }
  return content;
}
