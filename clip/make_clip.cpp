#include "clip/make_clip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "clip/apng_writer.h"
#include "clip/clip_kind.h"
#include "clip/ffmpeg_program.h"
#include "clip/ffmpeg_writer.h"
#include "preview/document_pictures.h"
#include "render/character_renderer.h"
#include "song/romaji_phonemes.h"
#include "song/song_reading.h"

namespace {

// Each frame's moment, k / fps: the symbol the track has there, walked once from the start.
class TrackCursor {
 public:
  explicit TrackCursor(const MouthTrack& track) : changes_(track.changes) {}

  std::optional<std::string> SymbolAt(double t) {
    while (next_ < changes_.size() && changes_[next_].time <= t) ++next_;
    if (next_ == 0 || changes_[next_ - 1].symbol == kSilenceSymbol) return std::nullopt;
    return changes_[next_ - 1].symbol;
  }

 private:
  const std::vector<MouthChange>& changes_;
  size_t next_ = 0;
};

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(FileSystemPath(path), ignored);
}

// The file among the clip's own sources that the clip's path names, however it is written (a
// picture of the character, its preview, the document, the sound): replacing one would lose what
// the user made, and a part picture replaced by a clip would even be read as a part. Empty when
// there is none.
std::string SourceAtClipPath(const ClipRequest& request) {
  std::vector<std::string> sources = {request.document_path};
  if (!request.sound_path.empty()) sources.push_back(request.sound_path);
  std::string ignored;
  const std::filesystem::path folder = FileSystemPath(request.document_path).parent_path();
  std::string document;
  try {
    document = ReadFileContent(request.document_path);
  } catch (const FileError&) {
    // The renderer says why the document cannot be read.
  }
  for (const DocumentPicture& picture : FindPicturePaths(document, ignored)) {
    sources.push_back(Utf8OfPath(folder / FileSystemPath(picture.path)));
  }
  const std::filesystem::path clip = FileSystemPath(request.clip_path);
  for (const std::string& source : sources) {
    std::error_code error;
    if (std::filesystem::equivalent(clip, FileSystemPath(source), error)) return source;
  }
  return {};
}

}  // namespace

double TrackLength(const MouthTrack& track) {
  double length = track.changes.empty() ? 0 : track.changes.back().time;
  for (const SungLyric& lyric : track.lyrics) length = std::max(length, lyric.end);
  return length;
}

ClipOutcome MakeClip(const ClipRequest& request, const ClipProgress& progress) {
  ClipOutcome outcome;
  const std::optional<ClipKind> kind = ClipKindOfPath(request.clip_path);
  if (!kind || request.track == nullptr) {
    outcome.problem =
        MadeText("{file}: not a clip this program writes", {MadeValue("file", request.clip_path)});
    return outcome;
  }
  if (const std::string source = SourceAtClipPath(request); !source.empty()) {
    outcome.problem = MadeText("{file}: the clip would replace {source}, which it is made from",
                               {MadeValue("file", request.clip_path), MadeValue("source", source)});
    return outcome;
  }
  if (!request.replace && FileExists(request.clip_path)) {
    outcome.exists = true;
    return outcome;
  }
  try {
    std::optional<std::string> ffmpeg;
    if (NeedsFfmpeg(*kind)) {
      ffmpeg = FindVideoTool(VideoTool::kFfmpeg);
      if (!ffmpeg) {
        outcome.problem = FfmpegMissingReason();
        return outcome;
      }
    }
    RenderSettings settings;
    settings.scale = request.scale;
    settings.background = request.background;
    settings.choose = request.choose;
    settings.still = request.still;
    CharacterRenderer renderer = CharacterRenderer::Open(request.document_path, settings);

    double length = TrackLength(*request.track);
    if (NeedsFfmpeg(*kind) && !request.sound_path.empty()) {
      // The video lasts as long as its sound, which may run past the last note.
      const std::optional<std::string> ffprobe = FindVideoTool(VideoTool::kFfprobe);
      length = std::max(length, SoundDuration(request.sound_path, ffprobe).value_or(0));
    }
    // At least one frame, so that a song of nothing still makes a clip to look at.
    const uint64_t frames =
        std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(length * request.fps - 1e-9)));
    ClipShape shape;
    shape.width = renderer.Width();
    shape.height = renderer.Height();
    shape.fps = request.fps;
    shape.transparent = !request.background.has_value();
    const ReplaceCheck may_replace = [&request] { return request.replace; };
    std::unique_ptr<ClipWriter> writer;
    if (*kind == ClipKind::kAnimatedPng) {
      writer = std::make_unique<ApngWriter>(request.clip_path, shape, length, may_replace);
    } else {
      const std::optional<std::string> sound =
          request.sound_path.empty() ? std::nullopt : std::optional(request.sound_path);
      writer =
          std::make_unique<FfmpegWriter>(*ffmpeg, request.clip_path, shape, sound, may_replace);
    }

    // Runs of frames that draw the same pictures go to the writer as one picture.
    TrackCursor cursor(*request.track);
    std::optional<StateKey> run_key;
    uint32_t run = 0;
    for (uint64_t k = 0; k < frames; ++k) {
      const double t = static_cast<double>(k) / request.fps;
      if (progress) progress(t, length);
      const StateKey key = renderer.KeyAt(t, cursor.SymbolAt(t));
      if (run_key && key == *run_key && run < UINT32_MAX) {
        ++run;
        continue;
      }
      if (run_key) writer->AddFrame(renderer.Frame(*run_key), run);
      run_key = key;
      run = 1;
    }
    writer->AddFrame(renderer.Frame(*run_key), run);
    writer->Finish();
    if (progress) progress(length, length);
    outcome.written = true;
    outcome.seconds = length;
    outcome.frames = frames;
  } catch (const FileError& error) {
    outcome.problem = MadeText("{file}: {reason}", {MadeValue("file", error.path()),
                                                    MadeValue("reason", error.made_reason())});
  }
  return outcome;
}
