#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/made_text.h"
#include "messages/language.h"
#include "song/mouth_track.h"

// A song and its preview page, for every front: the song is read and its sound found before
// anything is written, then each document's page is written with the song in it.

// A song read into its mouth track.
struct SongTrackReading {
  MadeText problem;                // why the song cannot be sung, naming the file; else empty
  std::vector<MadeText> warnings;  // naming the file
  MouthTrack track;

  bool ok() const { return problem.empty(); }
};

// Reads the song file at song_path (UTF-8) by its ending and makes its mouth track, every change
// lead_ms earlier.
SongTrackReading ReadSongTrack(const std::string& song_path, int lead_ms);

// A song ready for pages: its track and its sound.
struct SongForPage {
  SongTrackReading reading;
  std::string sound_path;   // UTF-8; empty when the song has no sound
  std::string sound_bytes;  // the sound's content
};

// Reads the song, then its sound: sound_path when given (one that cannot be read is the
// problem), else the first file beside the song with the song's name and a sound's ending. No
// sound is no problem: the page then sings by its own clock.
SongForPage ReadSongForPage(const std::string& song_path,
                            const std::optional<std::string>& sound_path, int lead_ms);

// What became of a preview page.
struct PreviewPageWrite {
  std::string page_path;
  bool written = false;
  bool exists = false;             // not written: a page is there and replacing was not asked
  MadeText problem;                // not written for this reason (the document unread, the save)
  std::vector<MadeText> warnings;  // pictures left out, a sound embedded because it lies outside
};

// Writes the preview page of the document at document_path beside it (PreviewPagePathFor), with
// song when given. With embed the pictures and the sound go into the page; a sound outside the
// page's folder goes in anyway, with a warning, as the page may load nothing from outside it.
// An existing page is replaced only with replace.
PreviewPageWrite WritePreviewPageFile(const std::string& document_path, const SongForPage* song,
                                      bool embed, bool replace, Language language);
