#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "base/file_error.h"
#include "base/made_text.h"

// A big-endian cursor over a part of a file that refuses to read past its end. Every read names
// the field it reads (a word of the catalogue), so that a short or broken file is reported as
// "truncated FIELD".
class ByteReader {
 public:
  ByteReader(std::string_view data, const std::string& path, uint64_t base_offset = 0)
      : data_(data), path_(path), base_(base_offset) {}

  [[noreturn]] void Fail(MadeText reason) const { throw FileError(path_, std::move(reason)); }

  uint64_t Offset() const { return base_ + pos_; }
  uint64_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ >= data_.size(); }

  void Require(uint64_t count, const char* field) const {
    if (count > Remaining()) Truncated(count, MadeText(field));
  }
  void Require(uint64_t count, const MadeText& field) const {
    if (count > Remaining()) Truncated(count, field);
  }

  std::string_view Bytes(uint64_t count, const char* field) {
    Require(count, field);
    return Take(count);
  }
  std::string_view Bytes(uint64_t count, const MadeText& field) {
    Require(count, field);
    return Take(count);
  }
  // A reader over the next count bytes, which this one skips.
  ByteReader Sub(uint64_t count, const char* field) {
    const uint64_t offset = Offset();
    return ByteReader(Bytes(count, field), path_, offset);
  }
  void Skip(uint64_t count, const char* field) { Bytes(count, field); }

  uint8_t U8(const char* field) { return static_cast<uint8_t>(Bytes(1, field)[0]); }
  uint16_t U16(const char* field) { return static_cast<uint16_t>(Big(2, field)); }
  int16_t I16(const char* field) { return static_cast<int16_t>(U16(field)); }
  uint32_t U32(const char* field) { return static_cast<uint32_t>(Big(4, field)); }
  int32_t I32(const char* field) { return static_cast<int32_t>(U32(field)); }
  uint64_t U64(const char* field) { return Big(8, field); }
  // A length that is 8 bytes in the large document variant and 4 in the ordinary one.
  uint64_t Length(bool large, const char* field) { return large ? U64(field) : U32(field); }
  bool Tag(const char* four) {
    Require(4, "signature");
    return std::memcmp(data_.data() + pos_, four, 4) == 0;
  }

  const std::string& path() const { return path_; }

 private:
  [[noreturn]] void Truncated(uint64_t count, MadeText field) const {
    Fail(MadeText(
        "truncated {field} at offset {offset} (needs {count} bytes, {left} left)",
        {MadeValue("field", std::move(field)), MadeValue("offset", std::to_string(Offset())),
         MadeValue("count", std::to_string(count)),
         MadeValue("left", std::to_string(Remaining()))}));
  }
  std::string_view Take(uint64_t count) {
    const std::string_view out = data_.substr(pos_, count);
    pos_ += count;
    return out;
  }

  uint64_t Big(int count, const char* field) {
    const std::string_view bytes = Bytes(static_cast<uint64_t>(count), field);
    uint64_t value = 0;
    for (const char c : bytes) value = (value << 8) | static_cast<unsigned char>(c);
    return value;
  }

  std::string_view data_;
  const std::string& path_;
  uint64_t base_;
  uint64_t pos_ = 0;
};
