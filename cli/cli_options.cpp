/*
 * Turns the lqxgen argument list into CliOptions, or into a usage error message, and builds the
 * localized help text. ParseCliOptions makes one pass over the arguments. Anything not starting
 * with a dash, and everything after "--", is a folder. Long options take a value either after "="
 * or from the next argument, and short options may be bundled. The value parsers return nothing
 * for bad text, and the fail lambda turns that into an error that points to --help. After the
 * pass, the combination rules run in a fixed order (clip, song, folders, preview, output), and the
 * first one broken becomes the error. Help and version return at once and skip those rules.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <string_view>

#include "clip/clip_kind.h"
#include "messages/message_catalog.h"

namespace {

// Reads the value of an option: the rest of the argument ("-oFILE", "--output=FILE") or the
// next argument. Nothing when there is none.
std::optional<std::string> TakeValue(const std::vector<std::string>& args, size_t& i,
                                     std::string rest, bool rest_given) {
  // When the value is taken from the next argument, i is advanced onto it, so the main loop does
  // not read it again as a folder. "--output=" yields an empty string rather than nothing, and
  // later checks on empty names catch that.
  if (rest_given) return rest;
  if (i + 1 >= args.size()) return std::nullopt;
  return args[++i];
}

// The milliseconds of --lead: a whole number from 0 to a minute.
std::optional<int> ParseLead(const std::string& text) {
  constexpr int kMaxLeadMs = 60000;
  // At most five digits keeps the value under 100000, so it cannot overflow an int before the
  // range check. Leading zeros are accepted: "00500" gives 500.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kMaxLeadMs) return std::nullopt;
  return value;
}

// The frames a second of --fps: a whole number from 1 to 120.
std::optional<int> ParseFps(const std::string& text) {
  constexpr int kMaxFps = 120;
  // Three digits at most. "0" fails the lower bound and "121" fails the upper one.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kMaxFps) return std::nullopt;
  return value;
}

// The factor of --scale: a plain decimal number from 0.25 to 8 ("0.5", "2", ".75").
std::optional<double> ParseScale(const std::string& text) {
  constexpr double kMinScale = 0.25;
  constexpr double kMaxScale = 8;
  // No sign and no exponent are accepted, and a second point is rejected as a bad character. For
  // "2.5", whole becomes 2, the point sets unit to 0.1, and fraction becomes 0.5. ".75" and "8."
  // are accepted, but "." alone fails because it has no digits.
  if (text.empty() || text.size() > 12) return std::nullopt;
  double whole = 0;
  double fraction = 0;
  double unit = 1;
  bool point = false;
  bool digits = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        unit /= 10;
        fraction += (c - '0') * unit;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else {
      return std::nullopt;
    }
  }
  const double value = whole + fraction;
  if (!digits || value < kMinScale || value > kMaxScale) return std::nullopt;
  return value;
}

// The colours --background knows by name, besides #RRGGBB and none.
struct NamedColour {
  std::string_view name;
  std::array<uint8_t, 3> rgb;
};
constexpr std::array kNamedColours{
    NamedColour{"white", {255, 255, 255}},
    NamedColour{"black", {0, 0, 0}},
    NamedColour{"green", {0, 255, 0}},  // the usual key colour of video editors
    NamedColour{"blue", {0, 0, 255}},
};

// Returns -1 for any character that is not a hexadecimal digit in either case, which
// ParseBackground treats as failure.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// --background: a name, #RRGGBB (or RRGGBB), or none (transparent, the outer nullopt's inner one).
std::optional<std::optional<std::array<uint8_t, 3>>> ParseBackground(const std::string& text) {
  // "none" returns an outer value holding an empty inner one, which is how a transparent
  // background is told apart from bad text (an empty outer value). Colour names are matched
  // exactly and are case-sensitive.
  if (text == "none") return std::optional<std::array<uint8_t, 3>>{};
  for (const NamedColour& colour : kNamedColours) {
    if (text == colour.name) return colour.rgb;
  }
  // The "#" is optional. "#ff8000" and "ff8000" both give {255, 128, 0}, and "#fff" fails the
  // six-digit length check.
  const std::string_view hex = text.starts_with('#') ? std::string_view(text).substr(1) : text;
  if (hex.size() != 6) return std::nullopt;
  std::array<uint8_t, 3> rgb{};
  for (size_t i = 0; i < 3; ++i) {
    const int high = HexDigit(hex[i * 2]);
    const int low = HexDigit(hex[i * 2 + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    rgb[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return rgb;
}

// The names of --choose: comma-separated, empty pieces left out.
void AddChoices(const std::string& text, std::vector<std::string>& choose) {
  // The loop runs to text.size() inclusive so that the piece after the last comma is handled. For
  // "a,,b," it adds "a" and "b". Choices are appended, so repeated --choose options add up.
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) choose.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

ParsedCommandLine ParseCliOptions(const std::vector<std::string>& args, Language language) {
  CliOptions options;
  // Every usage error goes through this lambda: it returns empty options together with the reason
  // wrapped in the --help hint.
  const auto fail = [language](const std::string& reason) {
    return ParsedCommandLine{
        {}, Message(language, "{reason} (see lqxgen --help)", {{"reason", reason}})};
  };
  bool options_ended = false;
  bool lead_given = false;
  bool clip_setting_given = false;  // --choose, --still, --fps, --scale or --background
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Arguments shorter than two characters, "-" and the empty string, are taken as folder names.
    // An empty folder name is rejected after the loop.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      // "-" alone is a folder name like any other.
      options.folders.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg.starts_with("--")) {
      // When there is no "=", equals is npos and name becomes the whole argument.
      const size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      if (name == "--output" || name == "--song" || name == "--audio" || name == "--clip") {
        const bool inline_value = equals != std::string::npos;
        // Repeating one of these options keeps the last value. A missing value is an error
        // straight away.
        std::optional<std::string> value =
            TakeValue(args, i, inline_value ? arg.substr(equals + 1) : "", inline_value);
        if (!value) {
          return fail(Message(language, "option {option} needs a file name", {{"option", name}}));
        }
        (name == "--output" ? options.output
         : name == "--song" ? options.song
         : name == "--clip" ? options.clip
                            : options.audio) = std::move(value);
        continue;
      }
      if (name == "--choose" || name == "--fps" || name == "--scale" || name == "--background") {
        const bool inline_value = equals != std::string::npos;
        const std::optional<std::string> value =
            TakeValue(args, i, inline_value ? arg.substr(equals + 1) : "", inline_value);
        // This is set even when the value then fails to parse, but the parse failure returns
        // first.
        clip_setting_given = true;
        if (name == "--choose") {
          if (!value) {
            return fail(Message(language, "--choose needs the names of choices, with commas"));
          }
          AddChoices(*value, options.choose);
        } else if (name == "--fps") {
          const std::optional<int> fps = value ? ParseFps(*value) : std::nullopt;
          if (!fps) return fail(Message(language, "--fps needs a whole number from 1 to 120"));
          options.fps = *fps;
        } else if (name == "--scale") {
          const std::optional<double> scale = value ? ParseScale(*value) : std::nullopt;
          if (!scale) return fail(Message(language, "--scale needs a number from 0.25 to 8"));
          options.scale = *scale;
        } else {
          const auto background = value ? ParseBackground(*value) : std::nullopt;
          if (!background) {
            return fail(
                Message(language, "--background needs #RRGGBB, white, black, green, blue or none"));
          }
          // Only the inner value is stored. An empty options.background stands for a transparent
          // clip, as the .mp4 check below reads it.
          options.background = *background;
        }
        continue;
      }
      if (name == "--lead") {
        const bool inline_value = equals != std::string::npos;
        const std::optional<std::string> value =
            TakeValue(args, i, inline_value ? arg.substr(equals + 1) : "", inline_value);
        const std::optional<int> lead = value ? ParseLead(*value) : std::nullopt;
        if (!lead) {
          return fail(Message(language, "--lead needs a number of milliseconds from 0 to 60000"));
        }
        options.lead_ms = *lead;
        lead_given = true;
        continue;
      }
      // Every other long option takes no value, so "--unknown=1" is reported as taking no value
      // before its name is even looked up.
      if (equals != std::string::npos) {
        return fail(Message(language, "option {option} takes no value", {{"option", name}}));
      }
      if (name == "--force") {
        options.force = true;
      } else if (name == "--check") {
        options.check = true;
      } else if (name == "--quiet") {
        options.quiet = true;
      } else if (name == "--preview") {
        options.preview = true;
      } else if (name == "--embed") {
        options.embed = true;
      } else if (name == "--timeline") {
        options.timeline = true;
      } else if (name == "--still") {
        options.still = true;
        clip_setting_given = true;
      } else if (name == "--help") {
        // Returns at once with whatever was parsed so far, and none of the combination rules are
        // applied.
        options.action = CliOptions::Action::kHelp;
        return {options, ""};
      } else if (name == "--version") {
        options.action = CliOptions::Action::kVersion;
        return {options, ""};
      } else {
        return fail(Message(language, "unknown option {option}", {{"option", name}}));
      }
    } else {
      // One or more short options bundled: "-fc", "-fo FILE", "-oFILE".
      for (size_t k = 1; k < arg.size(); ++k) {
        const char letter = arg[k];
        if (letter == 'f') {
          options.force = true;
        } else if (letter == 'c') {
          options.check = true;
        } else if (letter == 'q') {
          options.quiet = true;
        } else if (letter == 'h') {
          options.action = CliOptions::Action::kHelp;
          return {options, ""};
        } else if (letter == 'o') {
          const bool inline_value = k + 1 < arg.size();
          options.output = TakeValue(args, i, inline_value ? arg.substr(k + 1) : "", inline_value);
          if (!options.output) {
            return fail(Message(language, "option {option} needs a file name", {{"option", "-o"}}));
          }
          break;
        } else {
          // Builds the two-character option, such as "-x", for the error message.
          return fail(
              Message(language, "unknown option {option}", {{"option", std::string{'-', letter}}}));
        }
      }
    }
  }
  // Clip settings mean nothing without a clip to render, so they are rejected unless --clip was
  // given.
  if (clip_setting_given && !options.clip) {
    return fail(
        Message(language, "--choose, --still, --fps, --scale and --background go with --clip"));
  }
  // A clip needs a song, a non-empty name with a known ending, and a background the format can
  // show. It must also come without any option that writes a document or page, and with exactly
  // one target.
  if (options.clip) {
    if (!options.song) return fail(Message(language, "--clip goes with --song"));
    if (options.clip->empty()) return fail(Message(language, "the clip's file name is empty"));
    const std::optional<ClipKind> kind = ClipKindOfPath(*options.clip);
    if (!kind) {
      return fail(Message(language, "a clip's file name ends in {endings}",
                          {{"endings", std::string(ClipEndings())}}));
    }
    // A transparent background is refused for formats that KeepsTransparency rejects.
    if (!options.background && !KeepsTransparency(*kind)) {
      return fail(Message(language,
                          "an .mp4 clip cannot be transparent: use .webm or .apng with "
                          "--background none"));
    }
    if (options.timeline || options.check || options.preview || options.embed || options.output) {
      return fail(Message(language,
                          "--clip writes the document and the clip: it takes no --timeline, "
                          "--check, --preview, --embed or -o/--output"));
    }
    if (options.folders.size() != 1) {
      return fail(Message(language, "--clip sings one folder, painting or document"));
    }
  }
  // Any song-related option requires --song. --timeline then returns early, because it prints a
  // track and takes no target.
  if (options.song || options.timeline || lead_given || options.audio) {
    if (!options.song) {
      return fail(options.audio ? Message(language, "--audio goes with --song")
                                : Message(language, "--timeline and --lead go with --song"));
    }
    if (options.song->empty()) return fail(Message(language, "the song's file name is empty"));
    if (options.audio && options.audio->empty()) {
      return fail(Message(language, "the sound's file name is empty"));
    }
    if (options.timeline) {
      if (!options.folders.empty() || options.output || options.check || options.preview ||
          options.embed || options.audio) {
        return fail(Message(language,
                            "--timeline only prints the mouth track: it takes no folder, no "
                            "-o/--output, --check, --preview, --embed or --audio"));
      }
      return {options, ""};
    }
    if (options.folders.empty()) {
      return fail(
          Message(language, "--song needs --timeline, or a folder, painting or document to sing"));
    }
    if (options.check) return fail(Message(language, "--check writes nothing, not even a preview"));
    // An output of "-" means standard output. A song page is written beside the document, so it
    // needs a real file.
    if (options.output == "-") {
      return fail(Message(language,
                          "--song writes a page beside the document, so it needs a document file"));
    }
  }
  // These general rules apply to every run that reaches this point, songs included.
  if (options.folders.empty()) return fail(Message(language, "no folder given"));
  for (const std::string& folder : options.folders) {
    if (folder.empty()) return fail(Message(language, "an empty folder name was given"));
  }
  // --embed is allowed with --song as well as with --preview, since a song page can hold the
  // sound.
  if (options.embed && !options.preview && !options.song) {
    return fail(Message(language, "--embed goes with --preview"));
  }
  if (options.preview && options.check) {
    return fail(Message(language, "--check writes nothing, not even a preview"));
  }
  if (options.preview && options.output == "-") {
    return fail(Message(
        language, "--preview writes a page beside the document, so it needs a document file"));
  }
  // The output file name must be non-empty, cannot be combined with --check, and serves only one
  // folder.
  if (options.output) {
    if (options.output->empty()) return fail(Message(language, "the output file name is empty"));
    if (options.check) {
      return fail(Message(language, "--check writes nothing, so it cannot take -o/--output"));
    }
    if (options.folders.size() > 1) {
      return fail(Message(language, "-o/--output works with one folder only"));
    }
  }
  return {options, ""};
}

std::string CliHelpText(Language language) {
  // The help is built from four separately translated Message pieces, joined in order: general
  // options, songs, clips and exit status.
  return Message(language, R"(Usage: lqxgen [options] FOLDER...
       lqxgen [options] PAINTING.psd...
       lqxgen --preview [--embed] [options] DOCUMENT.lqx...

Writes the lip-sync configuration document of each character folder beside
it: FOLDER.lqx. Every PNG part image is recognised by its file name, as in
the LQXGenerator window. A layered painting FILE.psd (or .psb) is first
imported into its parts folder FILE beside it.

Options:
  -f, --force         replace a document (or -o FILE) that already exists
  -o, --output FILE   write the document to FILE instead ("-" for standard
                      output); only with one folder
  -c, --check         write nothing; show the role of every PNG and what
                      looks wrong
  -q, --quiet         leave out the warnings after writing a document
      --preview       also write the preview page beside the document:
                      DOCUMENT.preview.html, which plays the character in a
                      browser; given a DOCUMENT.lqx, write only its page and
                      leave the document as it is
      --embed         put the pictures into the preview page, so that it is
                      one file to send
  -h, --help          show this help and exit
      --version       show the version and exit
)") + Message(language, R"(
Songs:
  lqxgen --song SONG --timeline [--lead MS]
  lqxgen --song SONG [--audio SOUND] [--embed] [--lead MS] TARGET...

      --song SONG     a song: timing labels (.lab) as a singing synthesiser
                      writes them beside its audio, an UTAU score (.ust),
                      MIDI with lyrics (.mid, .midi, .kar) or MusicXML
                      (.musicxml, .xml, .mxl)
      --timeline      print the song's mouth track and write nothing: one
                      line per change, the time in seconds, a tab and the
                      phoneme symbol ("-" for a closed mouth)
      --lead MS       change the mouth MS milliseconds before the sound
                      (0 by default)
      --audio SOUND   the song's sound; without it, the first of SONG's
                      name ending .wav .ogg .mp3 .flac .m4a beside it

  With a TARGET (a parts folder, a painting or a DOCUMENT.lqx), writes its
  document as usual and its preview page, which sings the song to its
  sound with the character's mouth; --embed puts the sound into the page.
)") + Message(language, R"(
Clips:
  lqxgen --song SONG [--audio SOUND] --clip OUT [clip options] TARGET

      --clip OUT      render the character singing the song into OUT: .mp4
                      (H.264 and AAC) or .webm (VP9 and Opus), made by the
                      ffmpeg program with the sound; .apng or .png, an
                      animated PNG without sound, needs nothing else
      --choose T,...  turn these choices on (the others stay at their
                      defaults)
      --still         no blinking: the eyes hold their first picture
      --fps N         frames a second, 1 to 120 (30 by default)
      --scale F       the character's size times F, 0.25 to 8 (1 by default)
      --background C  #RRGGBB, white (the default), black, green, blue, or
                      none for a transparent clip (.webm, .apng)
)") + Message(language, R"(
Exit status: 0 when every document was written (with --check: every folder
is clean), 1 when a folder failed (with --check: a folder has warnings),
2 for a usage error.
)");
}
