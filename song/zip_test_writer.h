#pragma once

// Writes small zip archives for the tests of the readers that open them.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_zip {

struct Member {
  std::string name;
  std::string bytes;
  bool deflate = true;
};

inline void Put(std::string& out, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string RawDeflate(const std::string& bytes) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// What a member's local header and its directory entry both say about it.
struct MemberFields {
  uint32_t method;
  uint32_t crc;
  uint32_t stored_size;
  uint32_t size;
  uint32_t name_size;
};

// The fields both headers hold in the same order, from the version needed to the name's length;
// no flags and no time.
inline void PutMemberFields(std::string& out, const MemberFields& fields) {
  Put(out, 20, 2);
  Put(out, 0, 2);
  Put(out, fields.method, 2);
  Put(out, 0, 4);
  Put(out, fields.crc, 4);
  Put(out, fields.stored_size, 4);
  Put(out, fields.size, 4);
  Put(out, fields.name_size, 2);
}

// An archive of the members in order, with a comment after its directory.
inline std::string Zip(const std::vector<Member>& members, const std::string& comment = "") {
  std::string archive;
  std::string directory;
  for (const Member& member : members) {
    const std::string data = member.deflate ? RawDeflate(member.bytes) : member.bytes;
    const auto crc =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(member.bytes.data()),
                                    static_cast<uInt>(member.bytes.size())));
    const auto name_size = static_cast<uint32_t>(member.name.size());
    const auto offset = static_cast<uint32_t>(archive.size());
    const uint32_t method = member.deflate ? 8 : 0;
    const MemberFields fields{method, crc, static_cast<uint32_t>(data.size()),
                              static_cast<uint32_t>(member.bytes.size()), name_size};
    Put(archive, 0x04034b50, 4);
    PutMemberFields(archive, fields);
    Put(archive, 0, 2);  // extra field
    archive += member.name + data;
    Put(directory, 0x02014b50, 4);
    Put(directory, 20, 2);  // made by
    PutMemberFields(directory, fields);
    Put(directory, 0, 6);  // extra field, comment, disk
    Put(directory, 0, 6);  // attributes
    Put(directory, offset, 4);
    directory += member.name;
  }
  const auto directory_offset = static_cast<uint32_t>(archive.size());
  archive += directory;
  Put(archive, 0x06054b50, 4);
  Put(archive, 0, 4);
  Put(archive, static_cast<uint32_t>(members.size()), 2);
  Put(archive, static_cast<uint32_t>(members.size()), 2);
  Put(archive, static_cast<uint32_t>(directory.size()), 4);
  Put(archive, directory_offset, 4);
  Put(archive, static_cast<uint32_t>(comment.size()), 2);
  return archive + comment;
}

// Where the directory entry of the archive's first member starts.
inline size_t FirstEntry(const std::string& archive) {
  const size_t end = archive.rfind("PK\x05\x06");
  uint32_t offset = 0;
  for (int i = 3; i >= 0; --i)
    offset = (offset << 8) | static_cast<unsigned char>(archive[end + 16 + static_cast<size_t>(i)]);
  return offset;
}

}  // namespace test_zip
