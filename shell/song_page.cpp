/*
 * Reads a song into its mouth track and loads its sound, then writes a document's preview page
 * with that song. ReadSongForPage calls ReadSongTrack first and looks for a sound only once the
 * song reads. WritePreviewPageFile takes that result and either refers to the sound by a relative
 * path or embeds its bytes. A FileError from each file read is caught and returned as a MadeText
 * problem in the result struct.
 */
#include "shell/song_page.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/file_error.h"
#include "base/file_failure_text.h"
#include "base/platform_file.h"
#include "document/atomic_save.h"
#include "generate/generate_document.h"
#include "preview/preview_page.h"
#include "song/song_file.h"

namespace {

// The sounds a page can play, in the order they are looked for beside a song.
struct SoundKind {
  std::string_view ending;
  std::string_view media_type;
};
// Order matters: SoundBeside takes the first ending that exists, so song.wav wins over song.mp3,
// and MediaTypeOf falls back to the first entry.
constexpr SoundKind kSoundKinds[] = {
    {".wav", "audio/wav"},   {".ogg", "audio/ogg"}, {".mp3", "audio/mpeg"},
    {".flac", "audio/flac"}, {".m4a", "audio/mp4"},
};

// Only ASCII A-Z in text is lowered, so ending must already be lower case, as every kSoundKinds
// entry is; "SONG.WAV" matches ".wav".
bool EndsWithCaseless(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  text = text.substr(text.size() - ending.size());
  for (size_t i = 0; i < ending.size(); ++i) {
    const char c =
        text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != ending[i]) return false;
  }
  return true;
}

// The media type of a sound by its ending; a sound of another ending is sent as WAV, which
// the browser sniffs past anyway.
std::string_view MediaTypeOf(std::string_view path) {
  for (const SoundKind& kind : kSoundKinds) {
    if (EndsWithCaseless(path, kind.ending)) return kind.media_type;
  }
  return kSoundKinds[0].media_type;
}

// The first sound beside the song with its name, or nothing.
std::optional<std::string> SoundBeside(const std::string& song_path) {
  std::filesystem::path stem = FileSystemPath(song_path);
  // With no argument the song's extension is dropped: ".../song.lab" becomes ".../song", and each
  // sound ending is appended to that.
  stem.replace_extension();
  for (const SoundKind& kind : kSoundKinds) {
    std::filesystem::path candidate = stem;
    candidate += FileSystemPath(std::string(kind.ending));
    // A failed check counts as no file, and the next ending is tried.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(candidate, ignored)) return Utf8OfPath(candidate);
  }
  return std::nullopt;
}

// The sound's path relative to the page's folder with "/" between folders, or nothing when it
// lies outside that folder (or on another drive).
std::optional<std::string> PathInsideFolder(const std::string& sound_path,
                                            const std::string& page_path) {
  std::error_code error;
  // Both paths are made absolute and resolved as far as they exist, so the two sides compare in
  // the same form.
  const std::filesystem::path sound = std::filesystem::weakly_canonical(
      std::filesystem::absolute(FileSystemPath(sound_path)), error);
  if (error) return std::nullopt;
  const std::filesystem::path folder = std::filesystem::weakly_canonical(
      std::filesystem::absolute(FileSystemPath(page_path)).parent_path(), error);
  if (error) return std::nullopt;
  const std::filesystem::path relative = sound.lexically_relative(folder);
  // An empty or absolute result means no relative path joins them, as on another drive.
  if (relative.empty() || relative.is_absolute()) return std::nullopt;
  const auto first = relative.begin();
  // A leading ".." means the sound lies above the page's folder: sound /a/x.wav and page
  // /a/b/p.html give "../x.wav", which is rejected.
  if (first == relative.end() || *first == "..") return std::nullopt;
  std::string text;
  for (const std::filesystem::path& part : relative) {
    // Components are joined by "/" whatever the system's separator is.
    text += (text.empty() ? "" : "/") + Utf8OfPath(part);
  }
  return text;
}

}  // namespace

SongTrackReading ReadSongTrack(const std::string& song_path, int lead_ms) {
  SongTrackReading result;
  std::string content;
  try {
    content = ReadFileContent(song_path);
  } catch (const FileError& error) {
    result.problem = CannotReadText(error.path(), error.made_reason());
    return result;
  }
  const SongReading reading = ReadSongFile(song_path, content);
  if (!reading.ok()) {
    result.problem = WithFile(reading.problem, song_path);
    return result;
  }
  for (const MadeText& warning : reading.warnings) {
    result.warnings.push_back(WithFile(warning, song_path));
  }
  result.track = MakeMouthTrack(reading.phonemes, lead_ms, reading.lyrics);
  // Phonemes the track cannot map are gathered into one warning, their names separated by spaces.
  if (!result.track.unknown.empty()) {
    std::string names;
    for (const std::string& name : result.track.unknown) {
      names += (names.empty() ? "" : " ") + name;
    }
    result.warnings.emplace_back(
        "{file}: phonemes without a mouth shape, shown as a closed mouth: {phonemes}",
        std::vector<MadeValue>{MadeValue("file", song_path), MadeValue("phonemes", names)});
  }
  return result;
}

SongForPage ReadSongForPage(const std::string& song_path,
                            const std::optional<std::string>& sound_path, int lead_ms) {
  SongForPage song;
  song.reading = ReadSongTrack(song_path, lead_ms);
  if (!song.reading.ok()) return song;
  // A given sound_path is used as is; only without one is the song's folder searched.
  const std::optional<std::string> sound = sound_path ? sound_path : SoundBeside(song_path);
  if (!sound) return song;
  try {
    song.sound_bytes = ReadFileContent(*sound);
  } catch (const FileError& error) {
    // A sound that is there but cannot be read becomes the problem, and sound_path stays empty.
    song.reading.problem = CannotReadText(error.path(), error.made_reason());
    return song;
  }
  song.sound_path = *sound;
  return song;
}

PreviewPageWrite WritePreviewPageFile(const std::string& document_path, const SongForPage* song,
                                      bool embed, bool replace, Language language) {
  PreviewPageWrite result;
  result.page_path = PreviewPagePathFor(document_path);
  // Checked before the document is read, so an existing page is left alone without reading
  // anything.
  if (!replace && DocumentFileExists(result.page_path)) {
    result.exists = true;
    return result;
  }
  std::string document;
  try {
    document = ReadFileContent(document_path);
  } catch (const FileError& error) {
    result.problem = CannotReadText(error.path(), error.made_reason());
    return result;
  }

  std::optional<PageSong> page_song;
  if (song != nullptr) {
    page_song.emplace();
    page_song->track = song->reading.track;
    if (!song->sound_path.empty()) {
      // With embed no relative path is tried, so the bytes always go in and no warning is added.
      const std::optional<std::string> inside =
          embed ? std::nullopt : PathInsideFolder(song->sound_path, result.page_path);
      if (inside) {
        page_song->sound_path = *inside;
      } else {
        page_song->sound_bytes = song->sound_bytes;
        page_song->media_type = MediaTypeOf(song->sound_path);
        if (!embed) {
          result.warnings.emplace_back(
              "{sound}: outside the page's folder, so the sound is embedded in the page",
              std::vector<MadeValue>{MadeValue("sound", song->sound_path)});
        }
      }
    }
  }

  std::vector<MadeText> page_warnings;
  // Without replace a page that appeared meanwhile stays, as one that was there at the start.
  const SaveResult saved = SaveFileAtomically(
      result.page_path,
      [&](const ByteSink& write) {
        // The writer runs inside the atomic save, so page_warnings is filled only if the save
        // calls it.
        page_warnings = WritePreviewPage(document, embed, ReadPicturesBeside(document_path),
                                         language, write, page_song ? &*page_song : nullptr);
      },
      replace ? ReplaceCheck{} : ReplaceCheck{[] { return false; }});
  if (saved.kept_existing) {
    result.exists = true;
    return result;
  }
  if (!saved.saved) {
    result.problem = MadeText("cannot save {file}: {reason}",
                              {MadeValue("file", saved.path), MadeValue("reason", saved.reason)});
    return result;
  }
  result.written = true;
  // The page's own warnings come after the embedding warning and are added only once the page is
  // written.
  result.warnings.insert(result.warnings.end(), page_warnings.begin(), page_warnings.end());
  return result;
}
