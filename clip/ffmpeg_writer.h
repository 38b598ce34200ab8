#pragma once

#include <memory>
#include <optional>
#include <string>

#include "clip/clip_writer.h"
#include "document/atomic_save.h"

class ChildProcess;

// A video made by the ffmpeg program: the frames go to it through a pipe as raw RGBA, the sound
// (any file ffmpeg reads) is laid under them. The video lasts as long as the longer of the two.
// The kind is the output's ending (clip/clip_kind.h): .mp4 is H.264 and AAC, its size made even by
// repeating the last column and row; .webm is VP9 and Opus, with the alpha when the shape is
// transparent. ffmpeg writes a temporary file beside the output, which is put in place at Finish
// (with may_replace as SaveFileAtomically takes it) or removed.
class FfmpegWriter : public ClipWriter {
 public:
  // Starts ffmpeg. Throws FileError: with the output's path for an output of no video kind, a
  // transparent .mp4 or a temporary file that cannot be made; with ffmpeg's path when it cannot
  // be started.
  FfmpegWriter(const std::string& ffmpeg, const std::string& output, const ClipShape& shape,
               const std::optional<std::string>& sound, ReplaceCheck may_replace = {});
  // Without Finish, ffmpeg is stopped and its file removed.
  ~FfmpegWriter() override;
  FfmpegWriter(const FfmpegWriter&) = delete;
  FfmpegWriter& operator=(const FfmpegWriter&) = delete;

  // Throws FileError with the output's path and ffmpeg's last error line when ffmpeg takes no
  // more frames; nothing is left at the output.
  void AddFrame(const RgbaImage& picture, uint32_t frames) override;
  // Throws FileError with the output's path and ffmpeg's last error line when ffmpeg fails, or
  // the reason the file cannot be put in place ("File exists" when may_replace said no).
  void Finish() override;

 private:
  // Waits for ffmpeg and throws the reason it gives.
  [[noreturn]] void Failed();

  std::string output_;
  ClipShape shape_;
  int32_t even_width_ = 0;
  int32_t even_height_ = 0;
  ReplaceCheck may_replace_;
  std::unique_ptr<TemporaryFileBeside> temporary_;
  std::unique_ptr<ChildProcess> ffmpeg_;
  std::string frame_;  // the last frame as ffmpeg takes it, sized once
  bool finished_ = false;
};
