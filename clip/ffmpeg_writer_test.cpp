// The video writer against the real ffmpeg (skipped where it is not installed) and against
// stand-in scripts that record what they are given or fail on purpose.
#include "clip/ffmpeg_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>

#include "base/file_error.h"
#include "clip/ffmpeg_program.h"
#include "test_support/run_program.h"
#include "test_support/test_folder.h"

namespace {

// Little-endian fields for the WAV header that ToneWave builds.
std::string Le32(uint32_t value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
          static_cast<char>(value >> 24)};
}

std::string Le16(uint16_t value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

// A 440 Hz tone, 16-bit mono at 48 kHz.
std::string ToneWave(double seconds) {
  constexpr uint32_t kRate = 48000;
  // The length is cut to whole samples: 2.0 s gives 96000 samples of 2 bytes.
  const auto samples = static_cast<uint32_t>(seconds * kRate);
  std::string data;
  for (uint32_t i = 0; i < samples; ++i) {
    // An amplitude of 8000 stays well inside 16 bits; the signed sample is cast to its unsigned
    // bit pattern for Le16.
    data += Le16(static_cast<uint16_t>(
        static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 440 * i / kRate))));
  }
  // A 44-byte PCM header: the RIFF size is 36 plus the data, leaving out the first 8 bytes, and
  // the fmt chunk is 16 bytes for mono with 2 bytes a frame.
  return "RIFF" + Le32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + Le32(16) + Le16(1) +
         Le16(1) + Le32(kRate) + Le32(kRate * 2) + Le16(2) + Le16(16) + "data" +
         Le32(static_cast<uint32_t>(data.size())) + data;
}

RgbaImage Solid(int32_t width, int32_t height, std::array<uint8_t, 4> colour) {
  RgbaImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  // Index i % 4 picks the channel, so every pixel gets the same four values.
  for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = colour[i % 4];
  return image;
}

// The value after "key=" in ffprobe's plain output, after the section header given.
std::string Field(const std::string& probed, const std::string& section, const std::string& key) {
  // The key is searched only after the first occurrence of the section, and only at a line start,
  // so "width" cannot match inside another key.
  const size_t from = probed.find(section);
  if (from == std::string::npos) return {};
  const size_t at = probed.find("\n" + key + "=", from);
  if (at == std::string::npos) return {};
  // at points at the newline, so adding the key's length plus 2 skips the newline, the key and
  // "=": for "width", start is at + 7.
  const size_t start = at + key.size() + 2;
  // With no newline after the value, find gives npos and substr takes the rest of the text.
  return probed.substr(start, probed.find('\n', start) - start);
}

struct Tools {
  std::string ffmpeg;
  std::string ffprobe;
};

std::optional<Tools> RealTools() {
  const auto ffmpeg = FindVideoTool(VideoTool::kFfmpeg);
  const auto ffprobe = FindVideoTool(VideoTool::kFfprobe);
  // Both tools are needed, since the results are checked with ffprobe; either one missing skips
  // the test.
  if (!ffmpeg || !ffprobe) return std::nullopt;
  return Tools{*ffmpeg, *ffprobe};
}

// One decoded frame at the moment given, as RGBA.
std::string FrameAt(const Tools& tools, const std::string& video, double seconds, bool alpha) {
  // -ss before -i seeks the input, and then one frame is decoded to standard output as raw RGBA.
  std::vector<std::string> arguments{"-v", "error", "-ss", std::to_string(seconds)};
  // ffmpeg's own VP9 decoder drops the alpha; libvpx's keeps it.
  if (alpha) arguments.insert(arguments.end(), {"-c:v", "libvpx-vp9"});
  arguments.insert(arguments.end(),
                   {"-i", video, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgba", "-"});
  return RunProgram(tools.ffmpeg, arguments).out;
}

void ExpectColour(const std::string& frame, size_t pixel, std::array<int, 4> expected,
                  const std::string& where) {
  // The ASSERT returns before the loop could read past a short or empty frame.
  ASSERT_GE(frame.size(), pixel * 4 + 4) << where;
  for (size_t channel = 0; channel < 4; ++channel) {
    const int got = static_cast<unsigned char>(frame[pixel * 4 + channel]);
    // A tolerance of 12 per channel allows for the lossy encoders and the round trip through YUV.
    EXPECT_NEAR(got, expected[channel], 12) << where << ", channel " << channel;
  }
}

TEST(FfmpegWriterTest, MakesVideosWithTheSoundThatFfprobeReadsBack) {
  const std::optional<Tools> tools = RealTools();
  if (!tools) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  const TempFolder folder("clips");
  const std::string sound = folder.File("tone 1.wav");
  WriteFileBytes(sound, ToneWave(2.0));
  ASSERT_EQ(SoundDuration(sound, std::nullopt), 2.0);

  // The .mp4 is stored at 34 by 22, the 33 by 21 picture made even; the .webm keeps the odd size
  // and the transparency.
  const struct {
    const char* name;
    bool transparent;
    const char* video_codec;
    const char* audio_codec;
    int32_t width, height;  // as stored
  } cases[] = {
      {"clip.mp4", false, "h264", "aac", 34, 22},
      {"clip.webm", true, "vp9", "opus", 33, 21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string output = folder.File(c.name);
    // Two seconds at 30 frames a second: red, then blue; transparent on the right third.
    FfmpegWriter writer(tools->ffmpeg, output, {33, 21, 30, c.transparent}, sound);
    // Each colour is 30 frames, one second at 30 fps, so red fills 0 to 1 s and blue 1 to 2 s,
    // which the checks at 0.5 and 1.5 s rely on.
    for (const auto colour : {std::array<uint8_t, 4>{255, 0, 0, 255}, {0, 0, 255, 255}}) {
      RgbaImage picture = Solid(33, 21, colour);
      for (int32_t y = 0; y < 21; ++y) {
        // Columns 22 to 32 are the right third of 33 pixels; their alpha is set to 0 in every
        // frame, even for the opaque .mp4.
        for (int32_t x = 22; x < 33; ++x) picture.rgba[(y * 33 + x) * 4 + 3] = 0;
      }
      writer.AddFrame(picture, 30);
    }
    writer.Finish();

    const std::string probed =
        RunProgram(tools->ffprobe, {"-v", "error", "-show_streams", "-show_format", output}).out;
    EXPECT_EQ(Field(probed, "[STREAM]", "codec_name"), c.video_codec);
    EXPECT_EQ(Field(probed, "[STREAM]", "width"), std::to_string(c.width));
    EXPECT_EQ(Field(probed, "[STREAM]", "height"), std::to_string(c.height));
    // The sound is the stream with index 1; the first [STREAM] section is the video's.
    EXPECT_EQ(Field(probed, "index=1", "codec_name"), c.audio_codec);
    // Video and tone both last 2 s, so the whole file is 2 s within one frame.
    EXPECT_NEAR(std::stod(Field(probed, "[FORMAT]", "duration")), 2.0, 1.0 / 30);
    // A sound that is no WAV file is measured by ffprobe.
    EXPECT_NEAR(SoundDuration(output, tools->ffprobe).value_or(0), 2.0, 1.0 / 30);
    // Without ffprobe, a file that is not a WAV file is not measured.
    EXPECT_EQ(SoundDuration(output, std::nullopt), std::nullopt);

    const std::string red = FrameAt(*tools, output, 0.5, c.transparent);
    const std::string blue = FrameAt(*tools, output, 1.5, c.transparent);
    ExpectColour(red, 0, {255, 0, 0, 255}, "red at 0.5 s");
    ExpectColour(blue, 0, {0, 0, 255, 255}, "blue at 1.5 s");
    if (c.transparent) {
      EXPECT_EQ(Field(probed, "[STREAM]", "TAG:alpha_mode"), "1");
      // Pixel (30, 10) lies in the transparent third, so its alpha must decode near 0.
      EXPECT_LT(static_cast<unsigned char>(red[(10 * 33 + 30) * 4 + 3]), 12) << "transparent";
    } else {
      // The added column and row repeat the picture's last ones.
      const size_t last = static_cast<size_t>(c.width) * c.height - 1;
      // The last pixel of the 34 by 22 frame is the padded corner, which must repeat red rather
      // than show a border colour.
      ExpectColour(red, last, {255, 0, 0, 255}, "the padded corner");
    }
  }
  // Only the sound and the two videos remain, so no temporary file is left beside them.
  EXPECT_EQ(ListFolder(folder.path()),
            (std::set<std::string>{"tone 1.wav", "clip.mp4", "clip.webm"}));
}

TEST(FfmpegWriterTest, AFailingFfmpegLeavesNothingAndSaysWhy) {
  const std::optional<Tools> tools = RealTools();
  if (!tools) GTEST_SKIP() << "ffmpeg is not installed";
  const TempFolder folder("clips");
  const std::string output = folder.File("clip.mp4");
  // A sound that is not there: ffmpeg stops before it reads a frame.
  try {
    // The sound does not exist, so ffmpeg ends early. Either a later write fails or Finish sees
    // the exit code, and both paths report ffmpeg's last error line.
    FfmpegWriter writer(tools->ffmpeg, output, {64, 64, 30, false}, folder.File("none.wav"));
    for (int i = 0; i < 100; ++i) writer.AddFrame(Solid(64, 64, {0, 0, 0, 255}), 10);
    writer.Finish();
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), output);
    EXPECT_NE(error.reason().find("No such file or directory"), std::string::npos)
        << error.reason();
  }
  // The failure removed the temporary file, so nothing is left in the folder.
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{});
}

// A stand-in for ffmpeg: records its arguments, one a line, and its input beside itself, and
// writes "video" to the file named last; then runs the rest of the script.
std::string StandIn(const TempFolder& folder, const std::string& then = "") {
  std::string path = folder.File("ffmpeg");
  // The loop over the arguments leaves the last one in $last. ${last#file:} strips the protocol so
  // the script writes into the temporary file. The text in then runs after that.
  WriteFileBytes(path,
                 "#!/bin/sh\n"
                 "here=$(dirname \"$0\")\n"
                 "printf '%s\\n' \"$@\" > \"$here/arguments\"\n"
                 "cat > \"$here/input\"\n"
                 "for last; do :; done\n"
                 "printf video > \"${last#file:}\"\n" +
                     then);
  // owner_all grants execute, so the script can be started as a program.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Only text ended by a newline becomes a line; printf '%s\n' ends every recorded argument with
  // one.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(FfmpegWriterTest, GivesFfmpegTheFramesAndTheOptionsOfTheVideoKind) {
  const TempFolder tools("tools");
  const TempFolder folder("clips");
  const std::string ffmpeg = StandIn(tools);
  // A killed run's temporary file goes; another name stays.
  folder.AddFile(".clip 1.mp4.abcdefgh.tmp", "old");
  folder.AddFile("other.tmp", "kept");
  const std::string output = folder.File("clip 1.mp4");
  // The sound's name starts with "-"; it must reach ffmpeg only behind "file:", so that it is
  // never read as an option.
  FfmpegWriter writer(ffmpeg, output, {3, 1, 25, false}, folder.File("-song.wav"));
  // Every channel byte differs, so any slip in copying or padding shows in the recorded input.
  RgbaImage picture{3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
  writer.AddFrame(picture, 2);
  writer.Finish();

  // Odd sizes become even by repeating the last column and row.
  const std::string frame = "\1\2\3\4\5\6\7\10\11\12\13\14\11\12\13\14";
  // 3 by 1 is padded to 4 by 2. The row gains a copy of its last pixel (9 10 11 12), the added row
  // repeats it, and two frames give four such 16-byte rows.
  EXPECT_EQ(ReadFileBytes(tools.File("input")), frame + frame + frame + frame);
  const std::vector<std::string> arguments = Lines(ReadFileBytes(tools.File("arguments")));
  ASSERT_FALSE(arguments.empty());
  const std::string& temporary = arguments.back();
  // The temporary file lies beside the output, named after it with a leading dot.
  EXPECT_TRUE(temporary.starts_with("file:" + folder.File(".clip 1.mp4."))) << temporary;
  EXPECT_EQ(arguments, (std::vector<std::string>{"-hide_banner", "-nostdin",
                                                 "-loglevel",    "error",
                                                 "-nostats",     "-y",
                                                 "-f",           "rawvideo",
                                                 "-pix_fmt",     "rgba",
                                                 "-s",           "4x2",
                                                 "-r",           "25",
                                                 "-i",           "-",
                                                 "-i",           "file:" + folder.File("-song.wav"),
                                                 "-map",         "0:v:0",
                                                 "-map",         "1:a:0",
                                                 "-c:v",         "libx264",
                                                 "-preset",      "fast",
                                                 "-crf",         "18",
                                                 "-pix_fmt",     "yuv420p",
                                                 "-c:a",         "aac",
                                                 "-b:a",         "192k",
                                                 "-movflags",    "+faststart",
                                                 "-f",           "mp4",
                                                 temporary}));
  // The script wrote "video" into the temporary file, and Finish moved it to the output.
  EXPECT_EQ(ReadFileBytes(output), "video");
  EXPECT_EQ(ListFolder(folder.path()), (std::set<std::string>{"clip 1.mp4", "other.tmp"}));

  // A transparent .webm without sound keeps its size and the alpha.
  {
    // The ending in capitals still picks the .webm options.
    FfmpegWriter webm(ffmpeg, folder.File("clip.WEBM"), {3, 1, 30, true}, std::nullopt);
    webm.AddFrame(picture, 1);
    webm.Finish();
  }
  EXPECT_EQ(ReadFileBytes(tools.File("input")),
            std::string(picture.rgba.begin(), picture.rgba.end()));
  const std::vector<std::string> webm = Lines(ReadFileBytes(tools.File("arguments")));
  // The ten fixed arguments before "-s" and the temporary path at the end are skipped. Without
  // sound, there is no second input, no audio map and no audio options.
  EXPECT_EQ(std::vector<std::string>(webm.begin() + 10, webm.end() - 1),
            (std::vector<std::string>{
                "-s",        "3x1",   "-r",       "30",         "-i",        "-",
                "-map",      "0:v:0", "-c:v",     "libvpx-vp9", "-b:v",      "0",
                "-crf",      "30",    "-row-mt",  "1",          "-deadline", "realtime",
                "-cpu-used", "8",     "-pix_fmt", "yuva420p",   "-f",        "webm"}));
}

TEST(FfmpegWriterTest, FailuresLeaveNothingBehind) {
  const TempFolder tools("tools");
  const TempFolder folder("clips");
  const std::string output = folder.File("clip.mp4");
  // In the error-line case, only the last non-empty line is expected, without its CR LF. "kill -9
  // $$" is expected as exit code 137, 128 plus signal 9.
  const struct {
    const char* name;
    std::string then;   // what the stand-in does after it read its input
    bool reads = true;  // whether it reads its input at all
    const char* reason;
  } cases[] = {
      {"an error line",
       "echo 'something went first' >&2; printf 'Broken thing\\r\\n\\n' >&2; exit 1", true,
       "ffmpeg: Broken thing"},
      {"no words", "exit 3", true, "ffmpeg ended with exit code 3"},
      {"killed", "kill -9 $$", true, "ffmpeg ended with exit code 137"},
      {"takes no frames", "", false, "ffmpeg stopped taking the frames"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ffmpeg = tools.File("ffmpeg");
    // A case that reads nothing uses a script that exits 0 at once, so only the broken pipe can
    // report the failure.
    WriteFileBytes(ffmpeg, c.reads ? ReadFileBytes(StandIn(tools, c.then)) : "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(ffmpeg, std::filesystem::perms::owner_all);
    try {
      // Each 256 by 256 frame is 262144 bytes, so eight frames come to 2 MiB.
      FfmpegWriter writer(ffmpeg, output, {256, 256, 30, false}, std::nullopt);
      // More than a pipe holds, so that a program that reads nothing breaks the pipe.
      for (int i = 0; i < 8; ++i) writer.AddFrame(Solid(256, 256, {0, 0, 0, 255}), 1);
      writer.Finish();
      FAIL() << "no error";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), output);
      EXPECT_EQ(error.reason(), c.reason);
    }
    // Every failure removes the temporary file, so the folder stays empty after each case.
    EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{});
  }
}

TEST(FfmpegWriterTest, KeepsAFileThatAppearedWhenNotToReplaceIt) {
  const TempFolder tools("tools");
  const TempFolder folder("clips");
  const std::string output = folder.File("clip.mp4");
  // After writing "mine" to its temporary file, the script creates the output with "old", as if
  // another program saved there while the video was made.
  const std::string ffmpeg =
      StandIn(tools, "echo mine > \"${last#file:}\"; echo old > '" + output + "'");
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace);
    // may_replace returns the loop's value. With false, the file that appeared is kept and Finish
    // throws "File exists"; with true, it is replaced.
    FfmpegWriter writer(ffmpeg, output, {2, 2, 30, false}, std::nullopt,
                        [replace] { return replace; });
    writer.AddFrame(Solid(2, 2, {0, 0, 0, 255}), 1);
    if (replace) {
      writer.Finish();
      EXPECT_EQ(ReadFileBytes(output), "mine\n");
    } else {
      try {
        writer.Finish();
        FAIL() << "replaced";
      } catch (const FileError& error) {
        EXPECT_EQ(error.reason(), "File exists");
      }
      EXPECT_EQ(ReadFileBytes(output), "old\n");
    }
    // In both cases only clip.mp4 remains and the temporary file is gone.
    EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"clip.mp4"});
  }
}

TEST(FfmpegWriterTest, AnUnfinishedClipStopsFfmpegAndLeavesNothing) {
  const TempFolder tools("tools");
  const TempFolder folder("clips");
  {
    // The writer leaves scope without Finish, so its destructor must stop the script and remove
    // the temporary file.
    FfmpegWriter writer(StandIn(tools), folder.File("clip.webm"), {2, 2, 30, false}, std::nullopt);
    writer.AddFrame(Solid(2, 2, {0, 0, 0, 255}), 1);
  }
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{});
}

TEST(FfmpegWriterTest, RefusesWhatItCannotMake) {
  const TempFolder folder("clips");
  const struct {
    const char* name;
    bool transparent;
    const char* reason;
  } cases[] = {
      {"clip.mp4", true, "this kind of video cannot be transparent"},
      {"clip.apng", false, "not a kind of video this program makes"},
      {"clip", false, "not a kind of video this program makes"},
  };
  for (const auto& c : cases) {
    try {
      // The output's kind is checked before any process is started, so /bin/false never runs and
      // these throw first.
      FfmpegWriter writer("/bin/false", folder.File(c.name), {2, 2, 30, c.transparent},
                          std::nullopt);
      FAIL() << c.name;
    } catch (const FileError& error) {
      EXPECT_EQ(error.reason(), c.reason) << c.name;
    }
  }
  // A refused output makes no temporary file.
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{});
  try {
    // A missing ffmpeg fails when it is started, with ffmpeg's path in the error; the temporary
    // file made just before it is expected to be gone.
    FfmpegWriter writer(folder.File("no-ffmpeg"), folder.File("clip.mp4"), {2, 2, 30, false},
                        std::nullopt);
    FAIL() << "started";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), folder.File("no-ffmpeg"));
  }
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{});
}

}  // namespace
