#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/made_text.h"
#include "song/mouth_track.h"

// A song rendered into a clip of the character singing it, for every front: the document is read
// with its pictures, each frame's moment drawn by the page's rules, the frames given to the
// writer the clip's ending chooses.

struct ClipRequest {
  std::string document_path;  // UTF-8
  const MouthTrack* track = nullptr;
  std::string sound_path;  // empty: a silent clip
  std::string clip_path;   // its ending tells the kind (ClipKindOfPath)
  std::vector<std::string> choose;
  bool still = false;
  int32_t fps = 30;
  double scale = 1;
  std::optional<std::array<uint8_t, 3>> background = std::array<uint8_t, 3>{255, 255, 255};
  bool replace = false;  // an existing clip is replaced only with replace
};

struct ClipOutcome {
  bool written = false;
  bool exists = false;  // not written: a file is there and replacing was not asked
  MadeText problem;     // not written for this reason (the document, a picture, ffmpeg, the save)
  double seconds = 0;   // the clip's length
  uint64_t frames = 0;  // frames of 1/fps in the clip
};

// Called now and then with how far the clip has come and its whole length, in seconds.
using ClipProgress = std::function<void(double done, double total)>;

ClipOutcome MakeClip(const ClipRequest& request, const ClipProgress& progress = {});

// The length of a song's clip without its sound: its last change or the end of its last lyric,
// as long as the page plays it.
double TrackLength(const MouthTrack& track);
