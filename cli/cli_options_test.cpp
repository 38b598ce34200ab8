/*
 * Tests ParseCliOptions and CliHelpText with tables of cases. The Parse helper flattens one parse
 * result into a single string so that each case is one string comparison. That string is "error:
 * ..." for a usage error, "help" or "version" for those actions, or otherwise the set options in a
 * fixed order followed by each folder in brackets. The accepted cases cover short, bundled,
 * attached and long "=" forms, the "--" end of options, and the clip settings. The error cases
 * check each message together with its help suffix, and the last test checks the width of every
 * help line in both languages.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/text_width.h"

namespace {

// The options as one comparable line, or "error: ..." for a usage error.
std::string Parse(const std::vector<std::string>& args) {
  // English is fixed so that the expected error texts can be compared word for word.
  const ParsedCommandLine parsed = ParseCliOptions(args, Language::kEnglish);
  // A usage error hides everything else in the result, so an error case shows only its message.
  if (!parsed.usage_error.empty()) return "error: " + parsed.usage_error;
  const CliOptions& options = parsed.options;
  // For help and version only the action is compared; any other options parsed alongside are not
  // shown.
  if (options.action == CliOptions::Action::kHelp) return "help";
  if (options.action == CliOptions::Action::kVersion) return "version";
  std::string text;
  if (options.force) text += "force ";
  if (options.check) text += "check ";
  if (options.output) text += "output=" + *options.output + " ";
  if (options.song) text += "song=" + *options.song + " ";
  // lead_ms appears only beside timeline. quiet is never printed, so the "-q" in the last accepted
  // case leaves the string unchanged.
  if (options.timeline) text += "timeline lead=" + std::to_string(options.lead_ms) + " ";
  if (options.clip) {
    // std::to_string prints a double with six decimals, and the first four characters keep two of
    // them: 1 gives "1.000000" and then "1.00", 0.5 gives "0.50", 8 gives "8.00".
    text += "clip=" + *options.clip + " fps=" + std::to_string(options.fps) +
            " scale=" + std::to_string(options.scale).substr(0, 4) + " background=";
    if (options.background) {
      // Each channel is followed by a dot, so white prints "255.255.255." and "#0aFf00" prints
      // "10.255.0.".
      for (const uint8_t c : *options.background) text += std::to_string(c) + ".";
    } else {
      text += "none";
    }
    // The choices appear in the order given. The cases show "angry,,blush" split into two names
    // with the empty piece dropped, while "a%2Cb" is kept as written.
    for (const std::string& name : options.choose) text += " choose=" + name;
    if (options.still) text += " still";
    text += " ";
  }
  // The brackets show where each folder name starts and ends, so "-" and "-f" after "--" read
  // plainly as folders.
  for (const std::string& folder : options.folders) text += "[" + folder + "]";
  return text;
}

// The cases also fix two behaviours. "--help --bogus" gives help, while "--bogus --help" is an
// error, so an option seen first decides the result. Upper-case ".WebM" and ".png" are accepted as
// clip endings.
TEST(CliOptionsTest, AcceptedCommandLines) {
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"chara"}, "[chara]"},
      {{"a", "b", "c"}, "[a][b][c]"},
      {{"-f", "chara"}, "force [chara]"},
      {{"chara", "--force"}, "force [chara]"},
      {{"-c", "a", "b"}, "check [a][b]"},
      {{"--check", "a"}, "check [a]"},
      {{"-fc", "a"}, "force check [a]"},
      {{"-o", "out.lqx", "chara"}, "output=out.lqx [chara]"},
      {{"-oout.lqx", "chara"}, "output=out.lqx [chara]"},
      {{"-fo", "-", "chara"}, "force output=- [chara]"},
      {{"--output", "-", "chara"}, "output=- [chara]"},
      {{"--output=x.lqx", "chara"}, "output=x.lqx [chara]"},
      {{"-", "--", "-f", "--check"}, "[-][-f][--check]"},  // "-" and everything after "--"
      {{"--song", "a.ust", "--clip", "a.mp4", "chara"},
       "song=a.ust clip=a.mp4 fps=30 scale=1.00 background=255.255.255. [chara]"},
      {{"--song=a.ust", "--clip=a.WebM", "--background", "none", "--fps=24", "--scale", ".5",
        "chara"},
       "song=a.ust clip=a.WebM fps=24 scale=0.50 background=none [chara]"},
      {{"--song", "a.ust", "--clip", "a.apng", "--background=#0aFf00", "--scale=8", "--still",
        "--choose", "angry,,blush", "--choose=a%2Cb", "chara"},
       "song=a.ust clip=a.apng fps=30 scale=8.00 background=10.255.0. choose=angry choose=blush "
       "choose=a%2Cb still [chara]"},
      {{"--song", "a.ust", "--clip", "x.png", "--background", "green", "--fps", "120", "c.lqx"},
       "song=a.ust clip=x.png fps=120 scale=1.00 background=0.255.0. [c.lqx]"},
      {{"-h"}, "help"},
      {{"--help", "--bogus"}, "help"},
      {{"chara", "--version"}, "version"},
      {{"--song", "a.lab", "--timeline"}, "song=a.lab timeline lead=0 "},
      {{"--timeline", "--song=a.lab", "--lead", "120"}, "song=a.lab timeline lead=120 "},
      {{"--song", "a.lab", "--timeline", "--lead=0", "-q"}, "song=a.lab timeline lead=0 "},
  };
  for (const auto& c : cases) {
    // args[0] names the failing case; every accepted case has at least one argument.
    EXPECT_EQ(Parse(c.args), c.expected) << "args[0]: " << c.args[0];
  }
}

// These cases also pin down how some values are read. "-5" after --lead is taken as its value and
// then fails the range check. A trailing --lead gets the range message, not a missing-value
// message. ".mp4" alone is refused as a clip name. "0.2" falls below the 0.25 scale floor.
TEST(CliOptionsTest, UsageErrorsSayWhatIsWrong) {
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{}, "no folder given"},
      {{"-f"}, "no folder given"},
      {{"-x", "chara"}, "unknown option -x"},
      {{"-fz", "chara"}, "unknown option -z"},
      {{"--forse", "chara"}, "unknown option --forse"},
      {{"--force=yes", "chara"}, "option --force takes no value"},
      {{"chara", "-o"}, "option -o needs a file name"},
      {{"chara", "--output"}, "option --output needs a file name"},
      {{"-o", "", "chara"}, "the output file name is empty"},
      {{"-o", "x.lqx", "a", "b"}, "-o/--output works with one folder only"},
      {{"-c", "-o", "-", "a"}, "--check writes nothing, so it cannot take -o/--output"},
      {{"a", ""}, "an empty folder name was given"},
      {{"--bogus", "--help"}, "unknown option --bogus"},
      {{"--song"}, "option --song needs a file name"},
      {{"--song", "", "--timeline"}, "the song's file name is empty"},
      {{"--timeline"}, "--timeline and --lead go with --song"},
      {{"--lead", "0", "chara"}, "--timeline and --lead go with --song"},
      {{"--song", "a.lab"}, "--song needs --timeline, or a folder, painting or document to sing"},
      {{"--audio", "a.wav", "chara"}, "--audio goes with --song"},
      {{"--song", "a.lab", "--audio", "", "chara"}, "the sound's file name is empty"},
      {{"--song", "a.lab", "-c", "chara"}, "--check writes nothing, not even a preview"},
      {{"--song", "a.lab", "-o", "-", "chara"},
       "--song writes a page beside the document, so it needs a document file"},
      {{"--song", "a.lab", "--timeline", "--lead", "-5"},
       "--lead needs a number of milliseconds from 0 to 60000"},
      {{"--song", "a.lab", "--timeline", "--lead=60001"},
       "--lead needs a number of milliseconds from 0 to 60000"},
      {{"--song", "a.lab", "--timeline", "--lead"},
       "--lead needs a number of milliseconds from 0 to 60000"},
      {{"--song", "a.lab", "--timeline", "chara"},
       "--timeline only prints the mouth track: it takes no folder, no -o/--output, --check, "
       "--preview, --embed or --audio"},
      {{"--song", "a.lab", "--timeline", "--audio", "a.wav"},
       "--timeline only prints the mouth track: it takes no folder, no -o/--output, --check, "
       "--preview, --embed or --audio"},
      {{"--clip", "a.mp4", "chara"}, "--clip goes with --song"},
      {{"--still", "chara"}, "--choose, --still, --fps, --scale and --background go with --clip"},
      {{"--song", "a.lab", "--clip", "", "chara"}, "the clip's file name is empty"},
      {{"--song", "a.lab", "--clip", "a.gif", "chara"},
       "a clip's file name ends in .mp4, .webm, .apng, .png"},
      {{"--song", "a.lab", "--clip", ".mp4", "chara"},
       "a clip's file name ends in .mp4, .webm, .apng, .png"},
      {{"--song", "a.lab", "--clip", "a.mp4", "--background", "none", "chara"},
       "an .mp4 clip cannot be transparent: use .webm or .apng with --background none"},
      {{"--song", "a.lab", "--clip", "a.mp4", "--preview", "chara"},
       "--clip writes the document and the clip: it takes no --timeline, --check, --preview, "
       "--embed or -o/--output"},
      {{"--song", "a.lab", "--clip", "a.mp4", "a", "b"},
       "--clip sings one folder, painting or document"},
      {{"--song", "a.lab", "--clip", "a.mp4", "--fps", "0", "a"},
       "--fps needs a whole number from 1 to 120"},
      {{"--song", "a.lab", "--clip", "a.mp4", "--fps=121", "a"},
       "--fps needs a whole number from 1 to 120"},
      {{"--song", "a.lab", "--clip", "a.mp4", "--scale", "0.2", "a"},
       "--scale needs a number from 0.25 to 8"},
      {{"--song", "a.lab", "--clip", "a.mp4", "--scale", "1e1", "a"},
       "--scale needs a number from 0.25 to 8"},
      {{"--song", "a.lab", "--clip", "a.mp4", "--scale=8.01", "a"},
       "--scale needs a number from 0.25 to 8"},
      {{"--song", "a.lab", "--clip", "a.mp4", "--background", "#12345", "a"},
       "--background needs #RRGGBB, white, black, green, blue or none"},
      {{"--song", "a.lab", "--clip", "a.mp4", "--background", "red", "a"},
       "--background needs #RRGGBB, white, black, green, blue or none"},
      {{"--song", "a.lab", "--timeline", "-o", "x"},
       "--timeline only prints the mouth track: it takes no folder, no -o/--output, --check, "
       "--preview, --embed or --audio"},
  };
  // Every usage error carries the " (see lqxgen --help)" suffix, so the table lists only the
  // message itself. No args[0] is printed here because the first case has no arguments.
  for (const auto& c : cases) {
    EXPECT_EQ(Parse(c.args), "error: " + c.expected + " (see lqxgen --help)");
  }
}

// A console 80 columns wide shows every line of the help on one line of its own (Windows' console
// wraps a line of exactly 80 columns into an empty one, so 79 at most), in both languages.
TEST(CliOptionsTest, HelpFitsAnEightyColumnConsole) {
  // Both languages are checked, since their line lengths differ.
  for (Language language : {Language::kEnglish, Language::kJapanese}) {
    const std::string help = CliHelpText(language);
    // The size floor stops an empty or truncated help text from passing the width loop with
    // nothing to measure.
    EXPECT_GT(help.size(), 500u);
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
      // DisplayWidth is used instead of size(), because a Japanese character takes three UTF-8
      // bytes. The bound is strict because a line of exactly 80 columns wraps.
      EXPECT_LT(DisplayWidth(line), 80u) << line;
    }
  }
}

}  // namespace
