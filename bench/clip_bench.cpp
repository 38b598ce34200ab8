/*
 * Times lqxgen rendering the sample character singing a generated minute-long song into an
 * animated PNG, an .mp4 and a .webm, and prints one row for each clip. Setup writes a fixed label
 * file and a matching WAV tone, then generates the sample document once before any clip is timed.
 * For each video ending, the first run also decodes lqxgen's clip back into raw RGBA frames. Every
 * run then times ffmpeg alone encoding those frames with the WAV, and that median is printed
 * beside lqxgen's as the floor. The .apng row has no floor, and the video rows are skipped when
 * ffmpeg is not found.
 */
#include "bench/clip_bench.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "clip/ffmpeg_program.h"

namespace {

namespace fs = std::filesystem;

// Both WriteSong and WriteSound cover this many seconds, and the x-real-time column divides it by
// the median render time.
constexpr double kSongSeconds = 60;
// A clip meets its target when it renders at least this many times faster than the song plays: 60
// s of song in 12 s or less.
constexpr double kTargetTimesRealTime = 5;

// A minute of timing labels: a phoneme every 0.1 to 0.4 s, the vowels and a few consonants and
// rests, the same every run.
void WriteSong(const fs::path& path) {
  static constexpr const char* kPhonemes[] = {"a", "i", "u", "e", "o", "k", "s", "pau", "N"};
  std::ofstream out(path);
  uint32_t seed = 12345;
  int64_t t = 0;
  // Times are in units of 100 ns, 1e7 to a second, so the loop stops once the next label would
  // start at or past 600,000,000.
  for (int i = 0; t < static_cast<int64_t>(kSongSeconds * 1e7); ++i) {
    // A linear congruential step from a fixed seed, wrapping modulo 2^32, gives the same file on
    // every run.
    seed = seed * 1103515245 + 12345;
    // (seed >> 8) % 3000000 adds 0 to 2,999,999 units to 1,000,000, so each label lasts from 0.1 s
    // up to just under 0.4 s.
    const int64_t length = 1000000 + (seed >> 8) % 3000000;
    out << t << ' ' << t + length << ' ' << kPhonemes[(seed >> 4) % 9] << '\n';
    t += length;
  }
}

// A minute of a 44.1 kHz stereo tone, as a singing synthesiser's WAV.
void WriteSound(const fs::path& path) {
  const uint32_t rate = 44100;
  // 60 s at 44,100 frames a second gives 2,646,000 frames.
  const auto frames = static_cast<uint32_t>(kSongSeconds * rate);
  std::string wav;
  // Appends the low byte of value first, the little-endian order that WAV headers and samples use.
  const auto put = [&wav](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  wav += "RIFF";
  // The RIFF size counts everything after this field: 36 header bytes plus the samples, so 36 +
  // 2,646,000 × 4 = 10,584,036.
  put(36 + frames * 4, 4);
  wav += "WAVEfmt ";
  put(16, 4);        // the format's size
  put(1, 2);         // PCM
  put(2, 2);         // channels
  put(rate, 4);      // frames a second
  put(rate * 4, 4);  // bytes a second
  put(4, 2);         // bytes a frame
  put(16, 2);        // bits a sample
  wav += "data";
  put(frames * 4, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    // The sine stays within ±6000, inside int16, and the cast through int16 to uint16 keeps its
    // two's-complement bits for put. A step of 0.06 radians a frame repeats about every 104.7
    // frames, which is about 421 Hz.
    const auto sample = static_cast<uint16_t>(static_cast<int16_t>(6000 * std::sin(i * 0.06)));
    put(sample, 2);
    // The same sample is written for the left and the right channel.
    put(sample, 2);
  }
  std::ofstream(path, std::ios::binary) << wav;
}

double MedianSeconds(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // For an even count this takes the upper of the two middle values: with four times it takes
  // index 2 of 0 to 3.
  return values[values.size() / 2];
}

}  // namespace

void RunClipBench(const std::string& lqxgen, const fs::path& work, int runs) {
  const fs::path folder = work / "clip";
  // Clearing the folder first means no clip or raw frames from an earlier bench run are reused.
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy(fs::path(LQX_EXAMPLES_DIR) / "sample", folder / "sample", fs::copy_options::recursive);
  WriteSong(folder / "song.lab");
  WriteSound(folder / "song.wav");
  const std::string song = (folder / "song.lab").string();
  const std::string document = (folder / "sample.lqx").string();
  // Generates the document from the copied sample folder, and every timed clip render below reads
  // sample.lqx from beside it.
  RunChild({lqxgen, "-q", (folder / "sample").string()});
  const std::optional<std::string> ffmpeg = FindVideoTool(VideoTool::kFfmpeg);

  std::printf(
      "\nclips: the sample character (256x256) singing a %.0f s song at 30 frames a "
      "second, median of %d runs\n",
      kSongSeconds, runs);
  std::printf("%-8s %10s %12s %12s %14s %10s\n", "clip", "seconds", "x real time", "floor s",
              "x floor", "target");
  for (const char* ending : {".apng", ".mp4", ".webm"}) {
    // Only the animated PNG is written without ffmpeg, so it needs no ffmpeg check and gets no
    // floor.
    const bool video = std::string_view(ending) != ".apng";
    if (video && !ffmpeg) {
      std::printf("%-8s (ffmpeg is not installed)\n", ending);
      continue;
    }
    const std::string clip = (folder / (std::string("clip") + ending)).string();
    const std::string raw = (folder / "frames.rgba").string();
    const std::string floor_clip = (folder / (std::string("floor") + ending)).string();
    std::vector<double> times;
    std::vector<double> floors;
    for (int run = 0; run < runs; ++run) {
      times.push_back(
          RunChild({lqxgen, "-q", "-f", "--song", song, "--clip", clip, document}).seconds);
      if (!video) continue;
      // Decoding happens once and is not timed; later runs reuse frames.rgba.
      if (run == 0) {
        // The same frames as raw pictures, for ffmpeg alone to encode.
        RunChild(
            {*ffmpeg, "-v", "error", "-y", "-i", clip, "-f", "rawvideo", "-pix_fmt", "rgba", raw});
      }
      // The raw input's size and rate must match the clip, 256x256 at 30 frames a second. The
      // picture comes from the first input and the sound from the second.
      std::vector<std::string> floor = {*ffmpeg,
                                        "-v",
                                        "error",
                                        "-y",
                                        "-nostdin",
                                        "-f",
                                        "rawvideo",
                                        "-pix_fmt",
                                        "rgba",
                                        "-s",
                                        "256x256",
                                        "-r",
                                        "30",
                                        "-i",
                                        raw,
                                        "-i",
                                        (folder / "song.wav").string(),
                                        "-map",
                                        "0:v:0",
                                        "-map",
                                        "1:a:0"};
      // Only .mp4 and .webm reach here, so the else branch holds the .webm settings.
      if (std::string_view(ending) == ".mp4") {
        floor.insert(floor.end(), {"-c:v", "libx264", "-preset", "fast", "-crf", "18", "-pix_fmt",
                                   "yuv420p", "-c:a", "aac", "-b:a", "192k"});
      } else {
        floor.insert(floor.end(), {"-c:v", "libvpx-vp9", "-b:v", "0", "-crf", "30", "-row-mt", "1",
                                   "-deadline", "realtime", "-cpu-used", "8", "-pix_fmt", "yuv420p",
                                   "-c:a", "libopus", "-b:a", "128k"});
      }
      floor.push_back(floor_clip);
      floors.push_back(RunChild(floor).seconds);
    }
    const double t = MedianSeconds(times);
    const double times_real = kSongSeconds / t;
    // For example, a median of 8 s gives 60 / 8 = 7.5 times real time, which meets the 5x target.
    const char* met = times_real >= kTargetTimesRealTime ? "yes" : "NO";
    if (video) {
      // The x floor figure is lqxgen's median over ffmpeg's: 9 s against 6 s prints 1.50x.
      const double f = MedianSeconds(floors);
      std::printf("%-8s %10.2f %12.1f %12.2f %13.2fx %6s %s\n", ending, t, times_real, f, t / f,
                  ">=5x", met);
    } else {
      std::printf("%-8s %10.2f %12.1f %12s %14s %6s %s\n", ending, t, times_real, "-", "-", ">=5x",
                  met);
    }
  }
}
