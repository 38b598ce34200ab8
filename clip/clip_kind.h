#pragma once

#include <optional>
#include <string_view>

// The kinds of clip, told by the output file's ending (in any case).
enum class ClipKind {
  kMp4,          // H.264 and AAC, made by ffmpeg; no transparency
  kWebm,         // VP9 and Opus, made by ffmpeg; transparency kept
  kAnimatedPng,  // written by this program, silent; transparency kept
};

std::optional<ClipKind> ClipKindOfPath(std::string_view path);

// The endings a clip may have, for messages: ".mp4, .webm, .apng, .png".
std::string_view ClipEndings();

bool KeepsTransparency(ClipKind kind);
bool NeedsFfmpeg(ClipKind kind);
