// lqxgen --song SONG --clip OUT TARGET: the real program renders the character singing the song
// into an animated PNG of its own, or a video made by ffmpeg, and each frame shows the moment it
// stands for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "clip/apng_test_reader.h"
#include "clip/ffmpeg_program.h"
#include "render/character_renderer.h"
#include "test_support/run_program.h"
#include "test_support/test_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kSampleFolder = std::string(LQX_EXAMPLES_DIR) + "/sample";
// Closed until 0.5 s, "a" until 1 s, "i" until 2 s. The sample blinks from 1.2 s to 1.65 s.
constexpr std::string_view kLabels = "0 5000000 pau\n5000000 10000000 a\n10000000 20000000 i\n";
constexpr double kSongSeconds = 2.0;

ProgramRun Lqxgen(const std::vector<std::string>& args, const std::string& cwd) {
  setenv("LC_ALL", "C", 1);
  unsetenv("LANGUAGE");
  return RunProgram(LQXGEN_PATH, args, cwd);
}

// A 16-bit mono WAV of a tone, seconds long.
std::string ToneWav(double seconds) {
  const uint32_t rate = 8000;
  const auto samples = static_cast<uint32_t>(seconds * rate);
  std::string wav;
  const auto put = [&wav](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  wav += "RIFF";
  put(36 + samples * 2, 4);
  wav += "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  wav += "data";
  put(samples * 2, 4);
  for (uint32_t i = 0; i < samples; ++i) {
    put(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.35))), 2);
  }
  return wav;
}

// The sample character beside a song "song.lab", in a fresh folder (parent()).
class SongAndSample : public TempFolder {
 public:
  SongAndSample() : TempFolder("sample") {
    fs::copy(kSampleFolder, path(), fs::copy_options::recursive);
    WriteFileBytes(parent() + "/song.lab", kLabels);
  }
  std::string At(std::string_view name) const { return parent() + "/" + std::string(name); }
};

// The frame the renderer draws for the sample at t with symbol, as the page would show it.
RgbaImage Expected(const std::string& document, double t, const std::optional<std::string>& symbol,
                   const RenderSettings& settings = {}) {
  CharacterRenderer renderer = CharacterRenderer::Open(document, settings);
  return renderer.Frame(renderer.KeyAt(t, symbol));
}

// The mean difference of a decoded frame from a picture, in levels per channel, over the pixels
// where the picture differs from other (the mouth, for two mouths), colour weighed by its alpha
// (the colour of a transparent pixel is no part of the picture).
double DifferenceWhereTheyDiffer(const RgbaImage& picture, const RgbaImage& other,
                                 const std::vector<uint8_t>& frame) {
  if (picture.rgba.size() != frame.size() || other.rgba.size() != frame.size()) return 255;
  double sum = 0;
  size_t count = 0;
  for (size_t p = 0; p < frame.size(); p += 4) {
    if (std::equal(&picture.rgba[p], &picture.rgba[p] + 4, &other.rgba[p])) continue;
    for (size_t c = 0; c < 4; ++c) {
      const double alpha_a = c == 3 ? 255 : picture.rgba[p + 3];
      const double alpha_b = c == 3 ? 255 : frame[p + 3];
      sum += std::abs(picture.rgba[p + c] * alpha_a - frame[p + c] * alpha_b) / 255;
      ++count;
    }
  }
  return count == 0 ? 255 : sum / static_cast<double>(count);
}

// The animated PNG lasts exactly the song, holds one frame per change of what is drawn, and
// shows at each moment what the page shows then: the mouth of the phoneme sung, the blink.
TEST(LqxgenClipTest, AnAnimatedPngShowsEachMomentOfTheSong) {
  const SongAndSample work;
  const ProgramRun run =
      Lqxgen({"--song", "song.lab", "--clip", "clip.apng", "sample"}, work.parent());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");  // not a terminal: no progress bar
  const std::string document = work.At("sample.lqx");
  const ApngTestContent clip = ReadApngFileForTest(work.At("clip.apng"));
  EXPECT_EQ(clip.width, 256);
  EXPECT_FALSE(clip.has_alpha);
  EXPECT_EQ(clip.num_plays, 0u);
  EXPECT_NEAR(clip.TotalSeconds(), kSongSeconds, 0.001);
  // Closed, a, i, then the blink's three steps within i and the open eye again.
  EXPECT_EQ(clip.num_frames, 7u);
  const struct {
    double t;
    std::optional<std::string> symbol;
  } moments[] = {{0.25, std::nullopt}, {0.75, "a"}, {1.1, "i"}, {1.4, "i"}, {1.9, "i"}};
  for (const auto& m : moments) {
    EXPECT_EQ(clip.CanvasAt(m.t).rgba, Expected(document, m.t, m.symbol).rgba) << "at " << m.t;
  }
  EXPECT_NE(clip.CanvasAt(1.4).rgba, clip.CanvasAt(1.1).rgba) << "the eyes close at 1.4 s";
}

// --still holds the blink, --choose turns a choice on, --scale and --background none give a
// smaller transparent clip; the same clip again needs --force.
TEST(LqxgenClipTest, TheClipOptionsChangeWhatIsDrawn) {
  const SongAndSample work;
  const ProgramRun run = Lqxgen({"--song", "song.lab", "--clip", "clip.png", "--still", "--choose",
                                 "angry,blush", "--scale", "0.5", "--background", "none", "sample"},
                                work.parent());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const ApngTestContent clip = ReadApngFileForTest(work.At("clip.png"));
  EXPECT_EQ(clip.width, 128);
  EXPECT_TRUE(clip.has_alpha);
  EXPECT_EQ(clip.num_frames, 3u);  // closed, a, i: no blink
  RenderSettings settings;
  settings.scale = 0.5;
  settings.background = std::nullopt;
  settings.choose = {"angry", "blush"};
  settings.still = true;
  EXPECT_EQ(clip.CanvasAt(1.4).rgba, Expected(work.At("sample.lqx"), 1.4, "i", settings).rgba);

  const std::string before = ReadFileBytes(work.At("clip.png"));
  const ProgramRun again =
      Lqxgen({"--song", "song.lab", "--clip", "clip.png", "sample.lqx"}, work.parent());
  EXPECT_EQ(again.exit_status, 1);
  EXPECT_EQ(again.err, "lqxgen: clip.png exists (use --force to replace it)\n");
  EXPECT_EQ(ReadFileBytes(work.At("clip.png")), before);
  EXPECT_EQ(Lqxgen({"-f", "--song", "song.lab", "--clip", "clip.png", "sample.lqx"}, work.parent())
                .exit_status,
            0);
  EXPECT_NE(ReadFileBytes(work.At("clip.png")), before);
}

// What cannot be drawn is said in one line and no clip appears: a choice the character does not
// offer, a picture gone missing, a video without ffmpeg.
TEST(LqxgenClipTest, AClipThatCannotBeMadeIsOneLineAndNoFile) {
  const SongAndSample work;
  ASSERT_EQ(Lqxgen({"sample"}, work.parent()).exit_status, 0);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  const struct {
    std::vector<std::string> args;
    std::string err;
    bool no_path;
  } cases[] = {
      {{"--song", "song.lab", "--clip", "c.apng", "--choose", "grin", "sample.lqx"},
       "lqxgen: sample.lqx: nothing in the document offers the choice grin\n",
       false},
      {{"--song", "song.lab", "--clip", "c.mp4", "sample.lqx"}, "lqxgen: a video needs", true},
      // A clip's path that names one of the character's pictures, even with --force.
      {{"-f", "--song", "song.lab", "--clip", "sample/mouth_a.png", "sample.lqx"},
       "lqxgen: sample/mouth_a.png: the clip would replace ",
       false},
      {{"-f", "--song", "song.lab", "--clip", "./sample/../sample/eye_open_p.png", "sample.lqx"},
       "lqxgen: ./sample/../sample/eye_open_p.png: the clip would replace ",
       false},
  };
  const std::string picture = ReadFileBytes(work.path() + "/mouth_a.png");
  for (const auto& c : cases) {
    if (c.no_path) setenv("PATH", "/nonexistent", 1);
    const ProgramRun run = Lqxgen(c.args, work.parent());
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(ListFolder(work.parent()),
              (std::set<std::string>{"sample", "sample.lqx", "song.lab"}));
  }
  EXPECT_EQ(ReadFileBytes(work.path() + "/mouth_a.png"), picture);
  fs::remove(work.path() + "/mouth_i.png");
  const ProgramRun run =
      Lqxgen({"--song", "song.lab", "--clip", "c.apng", "sample.lqx"}, work.parent());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(run.err.find("mouth_i.png") != std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(work.At("c.apng")));
}

// What ffprobe says of a file: "key=value" lines of its streams and format.
std::string Probe(const std::string& file) {
  const std::string entries =
      "stream=codec_type,codec_name,width,height:stream_tags=alpha_mode:format=duration";
  return RunProgram(
             FindVideoTool(VideoTool::kFfprobe).value_or("ffprobe"),
             {"-v", "error", "-show_entries", entries, "-of", "default=noprint_wrappers=1", file})
      .out;
}

std::optional<double> ProbedDuration(const std::string& probe) {
  const size_t at = probe.find("duration=");
  if (at == std::string::npos) return std::nullopt;
  return std::strtod(probe.c_str() + at + 9, nullptr);
}

// The frame of a video at t, decoded by ffmpeg to RGBA; VP9 by libvpx, which reads its alpha.
std::vector<uint8_t> VideoFrameAt(const std::string& file, double t) {
  std::vector<std::string> args = {"-v", "error", "-ss", std::to_string(t)};
  if (file.ends_with(".webm")) args.insert(args.end(), {"-c:v", "libvpx-vp9"});
  args.insert(args.end(),
              {"-i", file, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgba", "-"});
  const ProgramRun run = RunProgram(FindVideoTool(VideoTool::kFfmpeg).value_or("ffmpeg"), args);
  return {run.out.begin(), run.out.end()};
}

// With ffmpeg installed: an .mp4 and a .webm with the song's sound, as long as the sound, each
// frame at a vowel's middle showing that vowel's mouth (within the codec's loss).
TEST(LqxgenClipTest, VideosCarryTheSoundAndShowTheVowels) {
  if (!FindVideoTool(VideoTool::kFfmpeg) || !FindVideoTool(VideoTool::kFfprobe)) {
    GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
  }
  const SongAndSample work;
  const double sound_seconds = 2.5;  // the sound runs past the last phoneme
  WriteFileBytes(work.At("song.wav"), ToneWav(sound_seconds));
  ASSERT_EQ(Lqxgen({"sample"}, work.parent()).exit_status, 0);
  const std::string document = work.At("sample.lqx");
  const struct {
    std::string clip;
    std::vector<std::string> options;
    std::string streams;
  } videos[] = {
      {"clip.mp4",
       {},
       "codec_name=h264\ncodec_type=video\nwidth=256\nheight=256\n"
       "codec_name=aac\ncodec_type=audio\n"},
      {"clip.webm",
       {"--background", "none"},
       "codec_name=vp9\ncodec_type=video\nwidth=256\nheight=256\nTAG:alpha_mode=1\n"
       "codec_name=opus\ncodec_type=audio\n"},
  };
  for (const auto& video : videos) {
    std::vector<std::string> args = {"--song", "song.lab", "--clip", video.clip, "--still"};
    args.insert(args.end(), video.options.begin(), video.options.end());
    args.push_back("sample.lqx");
    const ProgramRun run = Lqxgen(args, work.parent());
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string path = work.At(video.clip);
    const std::string probe = Probe(path);
    EXPECT_TRUE(probe.starts_with(video.streams)) << probe;
    const std::optional<double> duration = ProbedDuration(probe);
    ASSERT_TRUE(duration) << probe;
    EXPECT_NEAR(*duration, sound_seconds, 1.0 / 30 + 0.01) << video.clip;

    RenderSettings settings;
    settings.still = true;
    if (video.clip.ends_with(".webm")) settings.background = std::nullopt;
    const RgbaImage a = Expected(document, 0.75, "a", settings);
    const RgbaImage i = Expected(document, 1.5, "i", settings);
    const std::vector<uint8_t> at_a = VideoFrameAt(path, 0.75);
    const std::vector<uint8_t> at_i = VideoFrameAt(path, 1.5);
    // Within the mouth, each frame is far nearer its own vowel than the other.
    EXPECT_LT(DifferenceWhereTheyDiffer(a, i, at_a) * 4, DifferenceWhereTheyDiffer(i, a, at_a))
        << video.clip << " at 0.75 s";
    EXPECT_LT(DifferenceWhereTheyDiffer(i, a, at_i) * 4, DifferenceWhereTheyDiffer(a, i, at_i))
        << video.clip << " at 1.5 s";
  }
}

}  // namespace
