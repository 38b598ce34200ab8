#include "clip/ffmpeg_writer.h"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/file_error.h"
#include "clip/child_process.h"
#include "clip/clip_kind.h"

namespace {

// What ffmpeg is told to make for each kind of video. Options are separated by spaces.
struct VideoOptions {
  ClipKind kind;
  std::string_view muxer;  // named, since the temporary file's name ends in .tmp
  std::string_view video;
  std::string_view opaque_pixels;
  std::string_view alpha_pixels;  // for a kind that keeps the transparency
  bool even_size;                 // the pixel format halves the colour in both directions
  std::string_view sound;
  std::string_view end;  // for the whole file
};

constexpr VideoOptions kVideoOptions[] = {
    {ClipKind::kMp4, "mp4", "-c:v libx264 -preset fast -crf 18", "yuv420p", "", true,
     "-c:a aac -b:a 192k", "-movflags +faststart"},
    // VP9's fastest speed: on a drawn character it loses almost nothing (the same PSNR within
    // 0.2 dB on the sample) and encodes several times faster than its default.
    {ClipKind::kWebm, "webm",
     "-c:v libvpx-vp9 -b:v 0 -crf 30 -row-mt 1 -deadline realtime -cpu-used 8", "yuv420p",
     "yuva420p", false, "-c:a libopus -b:a 128k", ""},
};

const VideoOptions* OptionsOf(const std::string& path) {
  const std::optional<ClipKind> kind = ClipKindOfPath(path);
  for (const VideoOptions& options : kVideoOptions) {
    if (kind == options.kind) return &options;
  }
  return nullptr;
}

void AddOptions(std::vector<std::string>& arguments, std::string_view options) {
  while (!options.empty()) {
    const size_t space = options.find(' ');
    arguments.emplace_back(options.substr(0, space));
    options = space == std::string_view::npos ? std::string_view() : options.substr(space + 1);
  }
}

// Everything ffmpeg is told. Files are named with the "file:" protocol, so that a name that
// looks like another protocol or like "-" (standard input) is read as a file all the same.
std::vector<std::string> FfmpegArguments(const VideoOptions& kind, const ClipShape& shape,
                                         int32_t width, int32_t height,
                                         const std::optional<std::string>& sound,
                                         const std::string& temporary) {
  std::vector<std::string> arguments{
      "-hide_banner", "-nostdin",
      "-loglevel",    "error",
      "-nostats",     "-y",
      "-f",           "rawvideo",
      "-pix_fmt",     "rgba",
      "-s",           std::to_string(width) + "x" + std::to_string(height),
      "-r",           std::to_string(shape.fps),
      "-i",           "-"};
  if (sound) {
    arguments.emplace_back("-i");
    arguments.push_back("file:" + *sound);
  }
  AddOptions(arguments, "-map 0:v:0");
  if (sound) AddOptions(arguments, "-map 1:a:0");
  AddOptions(arguments, kind.video);
  arguments.emplace_back("-pix_fmt");
  arguments.emplace_back(shape.transparent ? kind.alpha_pixels : kind.opaque_pixels);
  if (sound) AddOptions(arguments, kind.sound);
  AddOptions(arguments, kind.end);
  arguments.emplace_back("-f");
  arguments.emplace_back(kind.muxer);
  arguments.push_back("file:" + temporary);
  return arguments;
}

// The last line ffmpeg wrote to its standard error, with control characters made spaces.
std::string LastLine(const std::string& text) {
  size_t end = text.find_last_not_of("\r\n \t");
  if (end == std::string::npos) return {};
  const size_t start = text.find_last_of("\r\n", end);
  std::string line = text.substr(start == std::string::npos ? 0 : start + 1,
                                 end + 1 - (start == std::string::npos ? 0 : start + 1));
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return line;
}

}  // namespace

FfmpegWriter::FfmpegWriter(const std::string& ffmpeg, const std::string& output,
                           const ClipShape& shape, const std::optional<std::string>& sound,
                           ReplaceCheck may_replace)
    : output_(output), shape_(shape), may_replace_(std::move(may_replace)) {
  const VideoOptions* kind = OptionsOf(output);
  if (kind == nullptr) throw FileError(output, MadeText("not a kind of video this program makes"));
  if (shape.transparent && !KeepsTransparency(kind->kind)) {
    throw FileError(output, MadeText("this kind of video cannot be transparent"));
  }
  if (shape.width <= 0 || shape.height <= 0 || shape.fps <= 0) {
    throw std::invalid_argument("a clip needs a size and a frame rate");
  }
  even_width_ = kind->even_size ? shape.width + shape.width % 2 : shape.width;
  even_height_ = kind->even_size ? shape.height + shape.height % 2 : shape.height;
  temporary_ = std::make_unique<TemporaryFileBeside>(output);
  ffmpeg_ = std::make_unique<ChildProcess>(
      ffmpeg, FfmpegArguments(*kind, shape, even_width_, even_height_, sound, temporary_->path()));
}

FfmpegWriter::~FfmpegWriter() = default;

void FfmpegWriter::AddFrame(const RgbaImage& picture, uint32_t frames) {
  if (finished_) throw std::logic_error("a frame after the clip was finished");
  if (picture.width != shape_.width || picture.height != shape_.height ||
      picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
    throw std::invalid_argument("a frame of another size than the clip's");
  }
  std::string_view bytes(reinterpret_cast<const char*>(picture.rgba.data()), picture.rgba.size());
  if (even_width_ != shape_.width || even_height_ != shape_.height) {
    // The last column and row are repeated: a border of another colour would bleed into the
    // picture's edge through the halved colour.
    const size_t row = static_cast<size_t>(shape_.width) * 4;
    const size_t even_row = static_cast<size_t>(even_width_) * 4;
    frame_.resize(even_row * static_cast<size_t>(even_height_));
    for (int32_t y = 0; y < even_height_; ++y) {
      const char* from = bytes.data() + row * static_cast<size_t>(y < shape_.height ? y : y - 1);
      char* to = frame_.data() + even_row * static_cast<size_t>(y);
      std::copy(from, from + row, to);
      if (even_row > row) std::copy(from + row - 4, from + row, to + row);
    }
    bytes = frame_;
  }
  for (uint32_t i = 0; i < frames; ++i) {
    if (!ffmpeg_->Write(bytes)) Failed();
  }
}

void FfmpegWriter::Finish() {
  if (finished_) return;
  if (ffmpeg_->Wait() != 0) Failed();
  finished_ = true;
  const SaveResult saved = temporary_->PutInPlace(may_replace_);
  if (saved.kept_existing) throw FileError(output_, MadeText("File exists"));
  if (!saved.saved) throw FileError(output_, saved.reason);
}

void FfmpegWriter::Failed() {
  const int code = ffmpeg_->Wait();
  finished_ = true;
  temporary_.reset();
  const std::string line = LastLine(ffmpeg_->ErrorTail());
  if (!line.empty())
    throw FileError(output_, MadeText("ffmpeg: {line}", {MadeValue("line", line)}));
  if (code != 0) {
    throw FileError(output_, MadeText("ffmpeg ended with exit code {code}",
                                      {MadeValue("code", std::to_string(code))}));
  }
  throw FileError(output_, MadeText("ffmpeg stopped taking the frames"));
}
