/*
 * Maps a clip file's ending to its kind, and each kind to its flags, through the one table
 * kClipKinds. ClipKindOfPath scans the rows for a case-folded ending; KeepsTransparency and
 * NeedsFfmpeg read the first row of a kind.
 */
#include "clip/clip_kind.h"

#include <array>
#include <cctype>

namespace {

struct ClipKindRow {
  std::string_view ending;
  ClipKind kind;
  bool keeps_transparency;
  bool needs_ffmpeg;
};

constexpr std::array kClipKinds{
    ClipKindRow{".mp4", ClipKind::kMp4, false, true},
    ClipKindRow{".webm", ClipKind::kWebm, true, true},
    ClipKindRow{".apng", ClipKind::kAnimatedPng, true, false},
    ClipKindRow{".png", ClipKind::kAnimatedPng, true, false},
};

// Only the text is lowered, so endings must be written in lower case: "Clip.WEBM" has tail
// ".WEBM", lowered to ".webm", which matches.
bool EndsWithFolded(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  const std::string_view tail = text.substr(text.size() - ending.size());
  for (size_t i = 0; i < tail.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i]) return false;
  }
  return true;
}

const ClipKindRow& RowOf(ClipKind kind) {
  for (const ClipKindRow& row : kClipKinds) {
    if (row.kind == kind) return row;
  }
  return kClipKinds.front();
}

}  // namespace

std::optional<ClipKind> ClipKindOfPath(std::string_view path) {
  for (const ClipKindRow& row : kClipKinds) {
    // A bare ".mp4" names no file.
    if (path.size() > row.ending.size() && EndsWithFolded(path, row.ending)) return row.kind;
  }
  return std::nullopt;
}

std::string_view ClipEndings() { return ".mp4, .webm, .apng, .png"; }

bool KeepsTransparency(ClipKind kind) { return RowOf(kind).keeps_transparency; }
bool NeedsFfmpeg(ClipKind kind) { return RowOf(kind).needs_ffmpeg; }
