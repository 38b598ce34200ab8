#pragma once

#include <optional>
#include <string>

#include "base/made_text.h"

// The programs of the ffmpeg suite that make and measure the videos; they run beside this one,
// never linked into it.
enum class VideoTool { kFfmpeg, kFfprobe };

// Where the tool is, or nullopt. On Windows "ffmpeg.exe" (or "ffprobe.exe") in program_folder,
// the folder of lqxgen.exe (the running program's when empty), comes first, then the folders of the
// PATH; elsewhere the PATH alone is searched and program_folder is not used. Empty entries of the
// PATH (the current folder) are passed over: a clip made in a folder must not run a program that
// lies there.
std::optional<std::string> FindVideoTool(VideoTool tool, const std::string& program_folder = "");
// The same with the PATH given, for tests.
std::optional<std::string> FindVideoToolIn(VideoTool tool, const std::string& program_folder,
                                           const std::string& search_path);

// Why a video cannot be made when ffmpeg is not found, saying what to install.
MadeText FfmpegMissingReason();

// How long a sound lasts, in seconds: a WAV file from its own header, any other kind through
// ffprobe when it is given. nullopt when neither tells.
std::optional<double> SoundDuration(const std::string& sound_path,
                                    const std::optional<std::string>& ffprobe);
