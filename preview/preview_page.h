#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_sink.h"
#include "base/made_text.h"
#include "messages/language.h"
#include "song/mouth_track.h"

// The preview page of a lip-sync document: one self-contained HTML file that draws the character,
// lets the user switch its variations, plays its blinks and mouths phonemes, shows every state on
// one sheet and lists what is missing. It fetches nothing: its script and style are inline and
// allowed by hash, and pictures come from files beside it or from data URLs inside it.

// The bytes of a picture, given its path as the document writes it (relative to the document's
// folder), or nothing when it cannot be read.
using PictureReader = std::function<std::optional<std::string>(const std::string& relative_path)>;

// A song the page sings: its mouth track, and its sound as the page loads it: a path relative to
// the page's folder, or the sound's bytes to embed as a data URL of media_type.
struct PageSong {
  MouthTrack track;
  std::string sound_path;        // UTF-8, "/" between folders; empty when embedded or silent
  std::string_view sound_bytes;  // the sound to embed; empty when referred to or silent
  std::string_view media_type;   // of the embedded sound: "audio/wav", ...
};

struct PreviewPage {
  std::string html;
  // What a person should hear about, one line each, in English: pictures that are outside the
  // document's folder or could not be embedded, with their path and the reason, and a document
  // that is not well-formed XML (the page is still written and lists the same on screen).
  std::vector<std::string> warnings;
};

// Builds the page for document (its bytes as saved). It lists the pictures of FindPicturePaths;
// one outside the document's folder (WhyPictureIsOutside) is neither loaded nor embedded but listed
// with the reason. With embed, every other picture that is a PNG file is put into the page as a
// data URL, read through read_picture; without, the page refers to the pictures by their paths
// and works from the document's folder (read_picture is not called). Every word of the page is
// in language, from the message catalogues. The same inputs give the same bytes on every
// platform.
// With a song, the page also sings it to its sound (or silently by its own clock without one).
PreviewPage MakePreviewPage(std::string_view document, bool embed,
                            const PictureReader& read_picture, Language language,
                            const PageSong* song = nullptr);

// The same page written to write piece by piece, as a save takes it, so that memory does not
// grow with the page; returns the warnings. Stops early once write returns false.
std::vector<MadeText> WritePreviewPage(std::string_view document, bool embed,
                                       const PictureReader& read_picture, Language language,
                                       const ByteSink& write, const PageSong* song = nullptr);

// Reads pictures relative to the folder of the document at document_path (UTF-8). Only regular
// files inside that folder are read.
PictureReader ReadPicturesBeside(const std::string& document_path);

// Where the page of a document goes: DOCUMENT.lqx gives DOCUMENT.preview.html; a path without
// the ".lqx" ending gets ".preview.html" appended.
std::string PreviewPagePathFor(const std::string& document_path);
