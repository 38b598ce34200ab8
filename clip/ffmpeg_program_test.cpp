/*
 * Tests the WAV header reader and the tool search. Le32, Le16, Chunk, Format and Wave build WAV
 * files byte by byte, so each case can misstate a size, reorder chunks or leave one out. The
 * search test runs only off Windows. It lays out folders holding a plain file, a runnable file and
 * a folder, each named for the tool, and checks which of them FindVideoToolIn takes from a PATH
 * string given directly.
 */
#include "clip/ffmpeg_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "base/platform_file.h"
#include "clip/wave_duration.h"
#include "test_support/test_folder.h"

namespace {

// Four bytes, lowest first; each cast keeps the low 8 bits of its shift, so 44100 (0xAC44) gives
// 0x44 0xAC 0x00 0x00.
std::string Le32(uint32_t value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
          static_cast<char>(value >> 24)};
}

std::string Le16(uint16_t value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

// said_size is written as given, so a case can claim more bytes than the body holds; an odd body
// gets one pad byte, as RIFF keeps chunks at even offsets.
std::string Chunk(std::string_view id, const std::string& body, uint32_t said_size) {
  std::string chunk = std::string(id) + Le32(said_size) + body;
  if (body.size() % 2 == 1) chunk += '\0';
  return chunk;
}

// block is the bytes of one frame across all channels: 2 channels of 2 bytes give 4, and the byte
// rate is then rate * 4.
std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bytes_per_sample) {
  const uint16_t block = channels * bytes_per_sample;
  std::string body = Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * block) + Le16(block) +
                     Le16(bytes_per_sample * 8);
  // Tag 0xFFFE is the extensible format, whose fmt body grows by a size field of 22 and 22 bytes
  // of extension.
  if (tag == 0xFFFE) body += Le16(22) + std::string(22, '\x01');  // the extension's fields
  return Chunk("fmt ", body, static_cast<uint32_t>(body.size()));
}

std::string Wave(const std::string& chunks) {
  // The RIFF size counts the "WAVE" tag and the chunks but not its own 8-byte header.
  return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

TEST(WaveDurationTest, ReadsTheFramesOfTheDataChunk) {
  const TempFolder folder("sounds");
  // One second of 16-bit stereo at 44100 Hz is 44100 frames of 4 bytes.
  const std::string one_second_stereo(size_t{44100} * 4, '\0');
  // Worked cases: 8000 Hz mono at 4 bytes takes 16000 bytes for 0.5 s. In the part-frame case, 203
  // bytes of 4-byte frames at 100 Hz hold 50 whole frames, which is 0.5 s. A data size beyond the
  // file, or 0xFFFFFFFF, is expected to count only the bytes present.
  const struct {
    const char* name;
    std::string bytes;
    std::optional<double> seconds;
  } cases[] = {
      {"pcm", Wave(Format(1, 2, 44100, 2) + Chunk("data", one_second_stereo, 44100 * 4)), 1.0},
      {"extensible float, after an odd LIST chunk",
       Wave(Chunk("LIST", "abc", 3) + Format(0xFFFE, 1, 8000, 4) +
            Chunk("data", std::string(8000 * 4 / 2, '\0'), 8000 * 4 / 2)),
       0.5},
      {"data longer than the file",
       Wave(Format(1, 2, 44100, 2) + Chunk("data", one_second_stereo, 44100 * 40)), 1.0},
      {"data of unknown length",
       Wave(Format(1, 2, 44100, 2) + Chunk("data", one_second_stereo, 0xFFFFFFFF)), 1.0},
      {"a part frame at the end",
       Wave(Format(1, 2, 100, 2) + Chunk("data", std::string(4 * 50 + 3, '\0'), 4 * 50 + 3)), 0.5},
      {"compressed", Wave(Format(0x55, 2, 44100, 2) + Chunk("data", one_second_stereo, 44100 * 4)),
       std::nullopt},
      {"no format before the data", Wave(Chunk("data", one_second_stereo, 44100 * 4)),
       std::nullopt},
      {"no sample rate", Wave(Format(1, 2, 0, 2) + Chunk("data", "", 0)), std::nullopt},
      {"no data chunk", Wave(Format(1, 2, 44100, 2)), std::nullopt},
      {"not RIFF", "ID3\x03" + std::string(100, '\0'), std::nullopt},
      {"empty", "", std::nullopt},
  };
  // Every case rewrites the same file, so after the loop sound.wav holds the last case, the empty
  // one.
  for (const auto& c : cases) {
    const std::string path = folder.File("sound.wav");
    WriteFileBytes(path, c.bytes);
    const std::optional<double> seconds = WaveDuration(path);
    // Presence is asserted first, so a wrong nullopt stops the case before it is dereferenced.
    ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << c.name;
    if (seconds) {
      EXPECT_DOUBLE_EQ(*seconds, *c.seconds) << c.name;
    }
  }
  // A missing file reads as no duration rather than an error.
  EXPECT_EQ(WaveDuration(folder.File("missing.wav")), std::nullopt);
  // Without ffprobe only a WAV file is measured.
  EXPECT_EQ(SoundDuration(folder.File("sound.wav"), std::nullopt), std::nullopt);
  // Putting the PCM case back lets SoundDuration answer from the header alone, without ffprobe.
  WriteFileBytes(folder.File("sound.wav"), cases[0].bytes);
  EXPECT_EQ(SoundDuration(folder.File("sound.wav"), std::nullopt), 1.0);
}

#ifndef _WIN32
// Only a runnable regular file of the name counts, and the current folder is never searched.
TEST(FindVideoToolTest, TakesTheFirstRunnableFileOnThePath) {
  const TempFolder folder("path");
  const std::string plain = folder.File("plain");
  const std::string runnable = folder.File("runnable");
  const std::string named_folder = folder.File("folder");
  // named_folder will hold a folder called ffmpeg, which must be passed over because it is not a
  // regular file.
  for (const std::string& f : {plain, runnable, named_folder}) {
    std::filesystem::create_directories(f);
  }
  // plain's ffmpeg never gets owner_all, so it is expected to fail the execute check.
  WriteFileBytes(plain + "/ffmpeg", "#!/bin/sh\n");
  WriteFileBytes(runnable + "/ffmpeg", "#!/bin/sh\n");
  WriteFileBytes(runnable + "/ffprobe", "#!/bin/sh\n");
  std::filesystem::permissions(runnable + "/ffmpeg", std::filesystem::perms::owner_all);
  std::filesystem::permissions(runnable + "/ffprobe", std::filesystem::perms::owner_all);
  std::filesystem::create_directories(named_folder + "/ffmpeg");

  // The leading "::" makes two empty entries and the trailing ":" a third; all three are skipped,
  // leaving named_folder, plain and runnable in that order.
  const std::string path = "::" + named_folder + ":" + plain + ":" + runnable + ":";
  EXPECT_EQ(FindVideoToolIn(VideoTool::kFfmpeg, "", path), runnable + "/ffmpeg");
  EXPECT_EQ(FindVideoToolIn(VideoTool::kFfprobe, "", path), runnable + "/ffprobe");
  // The program's folder counts on Windows only.
  EXPECT_EQ(FindVideoToolIn(VideoTool::kFfmpeg, runnable, plain), std::nullopt);
  // An empty PATH is one empty entry, which is skipped, so nothing is found.
  EXPECT_EQ(FindVideoToolIn(VideoTool::kFfmpeg, "", ""), std::nullopt);
  // "ffmpeg" in the current folder is not taken.
  const auto old = std::filesystem::current_path();
  // From inside runnable, the empty entries would find a runnable ffmpeg if they were searched.
  std::filesystem::current_path(runnable);
  EXPECT_EQ(FindVideoToolIn(VideoTool::kFfmpeg, "", ":" + plain + "::"), std::nullopt);
  // An EXPECT does not end the test, so the working folder is restored even when the check above
  // fails.
  std::filesystem::current_path(old);
}
#endif

}  // namespace
