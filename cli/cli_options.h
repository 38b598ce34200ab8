#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "messages/language.h"

// What one command line asks of lqxgen.
struct CliOptions {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  bool force = false;                 // -f, --force: replace an existing document
  bool check = false;                 // -c, --check: write nothing, print the check report
  bool quiet = false;                 // -q, --quiet: no warnings after writing a document
  bool preview = false;               // --preview: also write the preview page
  bool embed = false;                 // --embed: the preview page carries its pictures
  std::optional<std::string> output;  // -o, --output FILE; "-" is standard output
  std::vector<std::string> folders;   // in the order given
  std::optional<std::string> song;    // --song SONG: a song to print or to sing on a page
  std::optional<std::string> audio;   // --audio SOUND: the song's sound for its page
  bool timeline = false;              // --timeline: print the song's mouth track, nothing else
  int lead_ms = 0;                    // --lead MS: mouth changes this much before the sound
  std::optional<std::string> clip;    // --clip OUT: render the song into a clip (.mp4 .webm .apng)
  std::vector<std::string> choose;    // --choose T,...: choices turned on in the clip
  bool still = false;                 // --still: the clip's blinks hold their first step
  int fps = 30;                       // --fps N: the clip's frames a second
  double scale = 1;                   // --scale F: the clip's size times F
  // --background COLOUR: the clip's background as RGB; none: transparent.
  std::optional<std::array<uint8_t, 3>> background = std::array<uint8_t, 3>{255, 255, 255};
};

// What a command line says: the options, or why it is unusable.
struct ParsedCommandLine {
  CliOptions options;
  std::string usage_error;  // one line, without the "lqxgen: " prefix; empty when usable
};

// Usage errors are in language.
ParsedCommandLine ParseCliOptions(const std::vector<std::string>& args, Language language);

// The text --help prints, in language.
std::string CliHelpText(Language language);
