/*
 * Picks a song reader by the lowercased ending of a file's name and hands it the bytes.
 * LowerEnding cuts the ending, and KindOf looks it up in kSongKinds. IsSongFileName and
 * ReadSongFile both go through KindOf, so a name passes the check exactly when ReadSongFile has a
 * reader for it.
 */
#include "song/song_file.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "song/lab_reader.h"
#include "song/midi_reader.h"
#include "song/ust_reader.h"
#include "song/musicxml_reader.h"

const std::string_view kSongFileEndings = ".lab, .ust, .mid, .midi, .kar, .musicxml, .xml, .mxl";

namespace {

using SongReader = SongReading (*)(std::string_view bytes);

struct SongKind {
  std::string_view ending;  // lower case, with its dot
  SongReader read;
};

// Each kind of song by the ending of its file's name.
constexpr SongKind kSongKinds[] = {
    {".lab", ReadLab},
    {".ust", ReadUst},
    {".mid", ReadMidiSong},
    {".midi", ReadMidiSong},
    {".kar", ReadKaraokeSong},
    {".musicxml", ReadMusicXml},
    {".xml", ReadMusicXml},
    {".mxl", ReadMxl},
};

std::string LowerEnding(std::string_view file_name) {
  const size_t dot = file_name.rfind('.');
  const size_t slash = file_name.find_last_of("/\\");
  // A dot before the last slash belongs to a folder, as in "songs.v2/take", so such a name has no
  // ending and matches no kind.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ending(file_name.substr(dot));
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending;
}

const SongKind* KindOf(std::string_view file_name) {
  const std::string ending = LowerEnding(file_name);
  for (const SongKind& kind : kSongKinds) {
    // The ending is compared whole: "Song.MIDI" lowers to ".midi" and matches, while
    // "song.mid.bak" ends in ".bak" and matches nothing.
    if (kind.ending == ending) return &kind;
  }
  return nullptr;
}

}  // namespace

bool IsSongFileName(std::string_view file_name) { return KindOf(file_name) != nullptr; }

SongReading ReadSongFile(std::string_view file_name, std::string_view bytes) {
  if (const SongKind* kind = KindOf(file_name)) return kind->read(bytes);
  return SongProblem(MadeText("{file} is not a song this program reads ({endings})",
                              {MadeValue("endings", std::string(kSongFileEndings))}));
}
