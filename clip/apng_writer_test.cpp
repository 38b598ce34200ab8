/*
 * Writes clips with ApngWriter and reads them back with the test reader. The tests check each
 * picture's rectangle, its delays and its composed canvas. They also cover when the file appears
 * and what happens when saving fails or a file already sits at the path, following links, and
 * refusing bad shapes. Two tests exercise the reader itself: that it refuses broken checksums or
 * sequences, and that it composes each dispose and blend operation. A last one compares frame
 * durations with ffprobe when that is installed.
 */
#include "clip/apng_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/file_error.h"
#include "clip/apng_test_reader.h"
#include "picture/lay_over.h"
#include "test_support/test_folder.h"
#ifndef _WIN32
#include <unistd.h>

#include "test_support/run_program.h"
#endif

namespace {

RgbaImage Filled(int32_t width, int32_t height, std::array<uint8_t, 4> colour) {
  // Filled by index: mingw's g++ 12 at -O3 takes a growing insert for an overflow.
  RgbaImage picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (size_t i = 0; i < picture.rgba.size(); ++i) picture.rgba[i] = colour[i % 4];
  return picture;
}

// Sets one pixel, with no bounds check.
void Paint(RgbaImage& picture, int32_t x, int32_t y, std::array<uint8_t, 4> colour) {
  std::copy(colour.begin(), colour.end(), &picture.rgba[(size_t(y) * picture.width + x) * 4]);
}

// What an RGB file shows of a picture: its colours, opaque.
RgbaImage Opaque(RgbaImage picture) {
  for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  return picture;
}

// The rectangle one file frame is expected to carry.
struct Rectangle {
  uint32_t x, y, width, height;
};

TEST(ApngWriter, EachPictureIsTheRectangleThatChangedAndReadsBackExactly) {
  // A body with a mouth that opens, then only fades, then stays as it is.
  RgbaImage body = Filled(9, 7, {200, 180, 160, 255});
  for (int32_t x = 0; x < 9; ++x) Paint(body, x, 0, {0, 0, 0, 0});  // transparent top row
  RgbaImage open = body;
  // open differs from body at (3,4) and (5,5), giving rows 4–5 and columns 3–5, so the rectangle
  // is 3,4 with size 3 × 2. faded differs only in alpha at (5,5) and still gets a 1 × 1 rectangle
  // there, since pictures are compared as given, even for RGB.
  Paint(open, 3, 4, {90, 10, 10, 255});
  Paint(open, 5, 5, {90, 10, 10, 255});
  RgbaImage faded = open;
  Paint(faded, 5, 5, {90, 10, 10, 40});  // only more transparent
  const std::vector<std::pair<RgbaImage, uint32_t>> pictures = {
      {body, 2}, {open, 1}, {faded, 3}, {faded, 1}};
  // A picture that changes nothing is one pixel, written as it was.
  const std::vector<Rectangle> rectangles = {
      {0, 0, 9, 7}, {3, 4, 3, 2}, {5, 5, 1, 1}, {0, 0, 1, 1}};
  for (const bool transparent : {true, false}) {
    SCOPED_TRACE(transparent ? "RGBA" : "RGB");
    TempFolder folder;
    const std::string path = folder.File("clip.apng");
    // 7 frames; the last picture lasts until 0.22 s, a fifth of a frame less.
    ApngWriter writer(path, {9, 7, 30, transparent}, 0.22);
    for (const auto& [picture, frames] : pictures) writer.AddFrame(picture, frames);
    writer.Finish();

    const ApngTestContent read = ReadApngFileForTest(path);
    EXPECT_EQ(read.has_alpha, transparent);
    EXPECT_EQ(read.num_plays, 0u);
    // The writer puts the first fcTL before the IDAT, so the default image is the first frame.
    EXPECT_TRUE(read.default_image_is_frame);
    ASSERT_EQ(read.frames.size(), pictures.size());
    // 2/30 = 1/15 and 3/30 = 1/10. The last picture starts at frame 6 (0.2 s) and lasts the 0.02 s
    // left, which is 1/50.
    const std::vector<std::pair<int, int>> delays = {{1, 15}, {1, 30}, {1, 10}, {1, 50}};
    for (size_t i = 0; i < read.frames.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      const ApngTestFrame& frame = read.frames[i];
      EXPECT_EQ(frame.x, rectangles[i].x);
      EXPECT_EQ(frame.y, rectangles[i].y);
      EXPECT_EQ(frame.width, rectangles[i].width);
      EXPECT_EQ(frame.height, rectangles[i].height);
      EXPECT_EQ(frame.dispose_op, 0);
      EXPECT_EQ(frame.blend_op, 0);
      EXPECT_EQ(std::make_pair(int{frame.delay_num}, int{frame.delay_den}), delays[i]);
      const RgbaImage& expected = pictures[i].first;
      // An RGB file keeps no alpha and the reader shows it opaque, so the expected picture is made
      // opaque too.
      EXPECT_EQ(frame.canvas.rgba, transparent ? expected.rgba : Opaque(expected).rgba);
    }
  }
}

TEST(ApngWriter, TheDelaysAddUpToTheLengthAndLongPicturesAreSplitExactly) {
  struct Case {
    const char* name;
    double length;
    int32_t fps;
    std::vector<uint32_t> frames;  // of each picture, each picture differing from the one before
    size_t file_frames;
    size_t shown;  // pictures that begin early enough to be shown
  };
  // "one frame too many": the fourth picture would begin at 3/30 = 0.1 s, the very end, so it is
  // dropped. "3 ms": the second picture begins at 3.0 s with 3 ms left, under 11 ms, so the first
  // one lasts to 3.003 s. "too long": 70001 frames take two delays, and the last picture keeps
  // 1/60 s.
  const Case cases[] = {
      {"awkward decimal", 2.345, 30, {30, 20, 21}, 3, 3},
      {"shorter than a frame", 0.01, 30, {1}, 1, 1},
      {"a run too long for one delay", 70001.5 / 30, 30, {70001, 1}, 3, 2},
      {"one picture for three hours", 10800, 30, {324000}, 2, 1},
      {"one frame too many from rounding", 0.1, 30, {1, 1, 1, 1}, 3, 3},
      {"a last picture of 3 ms joins the one before", 3.003, 30, {90, 1}, 2, 1},
      {"fewer frames than the length", 1.0, 24, {5, 5}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.File("clip.apng");
    ApngWriter writer(path, {2, 2, c.fps, false}, c.length);
    for (size_t i = 0; i < c.frames.size(); ++i) {
      writer.AddFrame(Filled(2, 2, {static_cast<uint8_t>(i), 0, 0, 255}), c.frames[i]);
    }
    writer.Finish();
    const ApngTestContent read = ReadApngFileForTest(path);
    EXPECT_EQ(read.frames.size(), c.file_frames);
    EXPECT_NEAR(read.TotalSeconds(), c.length, 1e-5);
    // Each picture is shown from its first frame's moment.
    double start = 0;
    for (size_t i = 0; i < c.shown; ++i) {
      // Each picture's red channel is its index. Sampling 1 µs after its start stays clear of a
      // boundary where the summed delays may round either way.
      EXPECT_EQ(read.CanvasAt(start + 1e-6).rgba[0], i) << "picture " << i;
      start += static_cast<double>(c.frames[i]) / c.fps;
    }
    // Just before the end, the last picture that was kept must be showing.
    EXPECT_EQ(read.CanvasAt(c.length - 1e-6).rgba[0], c.shown - 1);
  }
}

TEST(ApngWriter, TheFileAppearsWholeAtFinishOrNotAtAll) {
  TempFolder folder;
  const std::string path = folder.File("clip.png");
  ApngWriter writer(path, {4, 4, 30, true}, 1.0);
  writer.AddFrame(Filled(4, 4, {1, 2, 3, 4}), 30);
  // Nothing exists on disk until Finish.
  EXPECT_TRUE(ListFolder(folder.path()).empty());
  writer.Finish();
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"clip.png"});
  EXPECT_THROW(writer.AddFrame(Filled(4, 4, {1, 2, 3, 4}), 1), std::logic_error);

  // Into a folder that is not there: the path and the system's reason, and no file.
  const std::string nowhere = folder.File("gone/clip.png");
  ApngWriter failing(nowhere, {4, 4, 30, true}, 1.0);
  failing.AddFrame(Filled(4, 4, {1, 2, 3, 4}), 30);
  try {
    failing.Finish();
    ADD_FAILURE() << "saved into a missing folder";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), nowhere);
    EXPECT_FALSE(error.reason().empty());
  }
  // The failed save leaves nothing behind, only the earlier file.
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"clip.png"});
}

TEST(ApngWriter, AFileAtThePathIsReplacedOnlyWhenAllowed) {
  TempFolder folder;
  const std::string path = folder.File("clip.apng");
  WriteFileBytes(path, "older");
  // The callback is asked whether an existing file may be replaced. false keeps "older" and makes
  // Finish throw.
  ApngWriter kept(path, {1, 1, 30, false}, 1.0, [] { return false; });
  kept.AddFrame(Filled(1, 1, {0, 0, 0, 255}), 30);
  try {
    kept.Finish();
    ADD_FAILURE() << "replaced a file it was not allowed to";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), path);
    EXPECT_EQ(error.made_reason().msgid(), "a file appeared at this path meanwhile and was kept");
  }
  EXPECT_EQ(ReadFileBytes(path), "older");

  ApngWriter replacing(path, {1, 1, 30, false}, 1.0, [] { return true; });
  replacing.AddFrame(Filled(1, 1, {0, 0, 0, 255}), 30);
  replacing.Finish();
  EXPECT_EQ(ReadApngFileForTest(path).frames.size(), 1u);
}

#ifndef _WIN32
TEST(ApngWriter, ALinkAtThePathIsFollowedAndStaysALink) {
  TempFolder folder;
  const std::string target = folder.File("real.apng");
  const std::string link = folder.File("clip.apng");
  WriteFileBytes(target, "older");
  // A relative link. After saving, the path must still be a link, and the new file must be found
  // at its target.
  ASSERT_EQ(symlink("real.apng", link.c_str()), 0);
  ApngWriter writer(link, {3, 2, 30, true}, 0.5);
  writer.AddFrame(Filled(3, 2, {9, 9, 9, 9}), 15);
  writer.Finish();
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadApngFileForTest(target).frames[0].canvas.rgba, Filled(3, 2, {9, 9, 9, 9}).rgba);
}
#endif

TEST(ApngWriter, AShapeTooLargeOrEmptyIsRefusedBeforeAnythingIsMade) {
  TempFolder folder;
  const std::string path = folder.File("clip.apng");
  try {
    // 20000² is 400 million pixels, above 2^26 = 67108864. 8192² is exactly 2^26 and is allowed.
    ApngWriter writer(path, {20000, 20000, 30, true}, 1.0);
    ADD_FAILURE() << "took a frame of 400 million pixels";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), path);
    EXPECT_EQ(error.reason(),
              "a clip of 20000 × 20000 pixels is above the limit of 67108864 "
              "pixels a frame");
  }
  EXPECT_NO_THROW(ApngWriter(path, {8192, 8192, 30, true}, 1.0));
  // Zero width, fps 0, fps 65536, and lengths of 0, NaN and infinity.
  const std::pair<ClipShape, double> nonsense[] = {
      {{0, 5, 30, false}, 1.0}, {{5, 5, 0, false}, 1.0},  {{5, 5, 65536, false}, 1.0},
      {{5, 5, 30, false}, 0.0}, {{5, 5, 30, false}, NAN}, {{5, 5, 30, false}, INFINITY},
  };
  for (const auto& [shape, length] : nonsense) {
    EXPECT_THROW(ApngWriter(path, shape, length), std::invalid_argument);
  }
  ApngWriter writer(path, {5, 5, 30, false}, 1.0);
  EXPECT_THROW(writer.AddFrame(Filled(5, 4, {0, 0, 0, 255}), 1), std::invalid_argument);
  EXPECT_THROW(writer.AddFrame(Filled(5, 5, {0, 0, 0, 255}), 0), std::invalid_argument);
  // None of the refused writers, and neither refused AddFrame, wrote anything.
  EXPECT_TRUE(ListFolder(folder.path()).empty());
}

TEST(ApngTestReader, RefusesABrokenChecksumOrSequence) {
  TempFolder folder;
  const std::string path = folder.File("clip.apng");
  // Two pictures of 1 and 2 frames in 0.1 s. Each fits one delay, so the file has two fcTLs, and
  // rfind finds the second.
  ApngWriter writer(path, {2, 2, 30, true}, 0.1);
  writer.AddFrame(Filled(2, 2, {1, 1, 1, 255}), 1);
  writer.AddFrame(Filled(2, 2, {2, 2, 2, 255}), 2);
  writer.Finish();
  const std::string bytes = ReadFileBytes(path);
  ASSERT_EQ(ReadApngForTest(bytes).frames.size(), 2u);
  // The second frame's fcTL: a changed delay breaks its CRC; the same change with the CRC made
  // again is read; a sequence number one too high is refused.
  const size_t control = bytes.rfind("fcTL");
  std::string changed_delay = bytes;
  // control + 4 is the fcTL data. Byte 21 is the low byte of delay_num, and byte 3 below is the
  // low byte of the sequence number.
  changed_delay[control + 4 + 21] ^= 1;
  EXPECT_THROW(ReadApngForTest(changed_delay), std::runtime_error);
  std::string wrong_sequence = bytes;
  wrong_sequence[control + 4 + 3] ^= 1;
  EXPECT_THROW(ReadApngForTest(wrong_sequence), std::runtime_error);
  // Dropping 12 bytes removes the IEND chunk, which is 12 bytes with no data.
  EXPECT_THROW(ReadApngForTest(bytes.substr(0, bytes.size() - 12)), std::runtime_error);
}

// The file with the second frame's dispose and blend operations changed, its CRC made again.
std::string WithSecondFrameOps(std::string bytes, uint8_t dispose, uint8_t blend) {
  // The second fcTL's type. Its data starts 4 bytes later, with dispose at data byte 24 and blend
  // at 25. The CRC over type and 26 data bytes follows at type + 30, written big-endian.
  const size_t type = bytes.find("fcTL", bytes.find("fcTL") + 4);
  bytes[type + 4 + 24] = static_cast<char>(dispose);
  bytes[type + 4 + 25] = static_cast<char>(blend);
  const auto crc =
      static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + type), 4 + 26));
  for (int i = 0; i < 4; ++i) bytes[type + 30 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return bytes;
}

// At 10 fps, three 1-frame pictures in 0.3 s. The second frame's rectangle is pixels 1–2. The
// third's is pixel 3 alone, so pixels 1–2 in the third frame show whatever the second frame's
// dispose left.
TEST(ApngTestReader, ComposesEachDisposeAndBlendOperation) {
  // Grey, then two half-transparent red pixels, then a blue one beside them.
  const std::array<uint8_t, 4> grey = {10, 10, 10, 255};
  const std::array<uint8_t, 4> red = {200, 0, 0, 128};
  const std::array<uint8_t, 4> blue = {0, 0, 200, 255};
  RgbaImage picture = Filled(4, 1, grey);
  TempFolder folder;
  const std::string path = folder.File("clip.apng");
  ApngWriter writer(path, {4, 1, 10, true}, 0.3);
  writer.AddFrame(picture, 1);
  Paint(picture, 1, 0, red);
  Paint(picture, 2, 0, red);
  writer.AddFrame(picture, 1);
  Paint(picture, 3, 0, blue);
  writer.AddFrame(picture, 1);
  writer.Finish();
  const std::string bytes = ReadFileBytes(path);

  // Computed with the same LayPixelOver the reader uses, so the expected pixel matches exactly.
  std::array<uint8_t, 4> over = grey;
  LayPixelOver(red.data(), over.data());
  const std::array<uint8_t, 4> clear = {0, 0, 0, 0};
  struct Case {
    uint8_t dispose, blend;
    std::array<uint8_t, 4> second_shows, third_shows;  // at the red pixels
  };
  const Case cases[] = {
      {0, 0, red, red},    // none, source: as written
      {1, 0, red, clear},  // background: cleared after it is shown
      {2, 0, red, grey},   // previous: what was there before
      {0, 1, over, over},  // over: laid over the grey
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("dispose " + std::to_string(c.dispose) + ", blend " + std::to_string(c.blend));
    const ApngTestContent read = ReadApngForTest(WithSecondFrameOps(bytes, c.dispose, c.blend));
    ASSERT_EQ(read.frames.size(), 3u);
    const auto pixel = [&](size_t frame, size_t x) {
      const std::vector<uint8_t>& rgba = read.frames[frame].canvas.rgba;
      return std::array<uint8_t, 4>{rgba[x * 4], rgba[x * 4 + 1], rgba[x * 4 + 2], rgba[x * 4 + 3]};
    };
    EXPECT_EQ(pixel(1, 1), c.second_shows);
    EXPECT_EQ(pixel(2, 2), c.third_shows);
    // Pixel 0 lies outside every later rectangle and stays grey. Pixel 3 is drawn by the third
    // frame.
    EXPECT_EQ(pixel(2, 0), grey);
    EXPECT_EQ(pixel(2, 3), blue);
  }
}

#ifndef _WIN32
// Splits PATH on ':' and returns the first executable candidate, or an empty string when none is
// found or PATH is unset.
std::string ProgramOnPath(const std::string& name) {
  std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
  for (std::string folder; std::getline(path, folder, ':');) {
    std::string candidate = folder;
    candidate += "/";
    candidate += name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

TEST(ApngWriter, FfprobeReadsTheSameFramesAndDurations) {
  const std::string ffprobe = ProgramOnPath("ffprobe");
  if (ffprobe.empty()) GTEST_SKIP() << "ffprobe is not installed";
  TempFolder folder;
  const std::string path = folder.File("clip.apng");
  // Pictures of whole frames, one too long for one delay, and a last one of 0.7 frames.
  ApngWriter writer(path, {6, 4, 30, true}, 70024.7 / 30);
  RgbaImage picture = Filled(6, 4, {255, 255, 255, 0});
  for (const uint32_t frames : {20u, 3u, 70001u, 1u}) {
    // Each picture paints a different column and red value (20, 3, 113 and 1 after the uint8_t
    // cast), so every picture differs from the one before it.
    Paint(picture, static_cast<int32_t>(frames % 6), 2, {static_cast<uint8_t>(frames), 0, 0, 255});
    writer.AddFrame(picture, frames);
  }
  writer.Finish();
  const ApngTestContent read = ReadApngFileForTest(path);
  const ProgramRun run =
      RunProgram(ffprobe, {"-v", "error", "-show_entries", "frame=pkt_duration_time,duration_time",
                           "-of", "csv=p=0", path});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  std::istringstream lines(run.out);
  std::vector<double> durations;
  for (std::string line; std::getline(lines, line);) {
    // Older versions name the field pkt_duration_time, newer ones duration_time.
    if (!line.empty()) durations.push_back(std::stod(line.substr(0, line.find(','))));
  }
  // ffprobe must see as many frames as the reader, and each duration must match the stored delay
  // within 10 µs.
  ASSERT_EQ(durations.size(), read.frames.size()) << run.out;
  for (size_t i = 0; i < durations.size(); ++i) {
    EXPECT_NEAR(durations[i], read.frames[i].DelaySeconds(), 1e-5) << "frame " << i;
  }
}
#endif

}  // namespace
