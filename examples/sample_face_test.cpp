#include "examples/sample_face.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "examples/png_writer.h"

namespace {

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// The IHDR data and the inflated image data of a PNG: what the picture is, whatever zlib
// version compressed it.
std::string PictureContent(const std::string& png) {
  std::string header;
  std::string packed;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = BigEndian32(png, at);
    const std::string type = png.substr(at + 4, 4);
    if (type == "IHDR") header = png.substr(at + 8, length);
    if (type == "IDAT") packed += png.substr(at + 8, length);
    at += 12 + length;
  }
  std::string raw(size_t{4} << 20, '\0');
  uLongf raw_size = raw.size();
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &raw_size,
                 reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK) {
    return "undecodable";
  }
  raw.resize(raw_size);
  return header + raw;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The committed sample must be what the drawing program draws now: a change to the drawing that
// was not followed by a redraw (build/examples/draw_sample examples/sample) shows up here.
TEST(SampleFaceTest, CommittedPicturesAreWhatTheProgramDraws) {
  const std::filesystem::path folder = LQX_SAMPLE_DIR;
  std::set<std::string> drawn_names;
  for (const SamplePart& part : DrawSampleParts()) {
    drawn_names.insert(part.file_name);
    EXPECT_EQ(part.picture.width(), kSampleSize);
    EXPECT_EQ(part.picture.height(), kSampleSize);
    const std::string committed = ReadBytes(folder / part.file_name);
    EXPECT_TRUE(PictureContent(committed) == PictureContent(EncodePng(part.picture)))
        << part.file_name << " differs from its drawing; redraw the sample";
  }
  std::set<std::string> committed_names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    committed_names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(committed_names, drawn_names);
}

}  // namespace
