#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/text_width.h"

namespace {

// The options as one comparable line, or "error: ..." for a usage error.
std::string Parse(const std::vector<std::string>& args) {
  const ParsedCommandLine parsed = ParseCliOptions(args, Language::kEnglish);
  if (!parsed.usage_error.empty()) return "error: " + parsed.usage_error;
  const CliOptions& options = parsed.options;
  if (options.action == CliOptions::Action::kHelp) return "help";
  if (options.action == CliOptions::Action::kVersion) return "version";
  std::string text;
  if (options.force) text += "force ";
  if (options.check) text += "check ";
  if (options.output) text += "output=" + *options.output + " ";
  if (options.song) text += "song=" + *options.song + " ";
  if (options.timeline) text += "timeline lead=" + std::to_string(options.lead_ms) + " ";
  for (const std::string& folder : options.folders) text += "[" + folder + "]";
  return text;
}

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
      {{"-h"}, "help"},
      {{"--help", "--bogus"}, "help"},
      {{"chara", "--version"}, "version"},
      {{"--song", "a.lab", "--timeline"}, "song=a.lab timeline lead=0 "},
      {{"--timeline", "--song=a.lab", "--lead", "120"}, "song=a.lab timeline lead=120 "},
      {{"--song", "a.lab", "--timeline", "--lead=0", "-q"}, "song=a.lab timeline lead=0 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parse(c.args), c.expected) << "args[0]: " << c.args[0];
  }
}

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
      {{"--song", "a.lab", "--timeline", "-o", "x"},
       "--timeline only prints the mouth track: it takes no folder, no -o/--output, --check, "
       "--preview, --embed or --audio"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parse(c.args), "error: " + c.expected + " (see lqxgen --help)");
  }
}

// A console 80 columns wide shows every line of the help on one line of its own (Windows' console
// wraps a line of exactly 80 columns into an empty one, so 79 at most), in both languages.
TEST(CliOptionsTest, HelpFitsAnEightyColumnConsole) {
  for (Language language : {Language::kEnglish, Language::kJapanese}) {
    const std::string help = CliHelpText(language);
    EXPECT_GT(help.size(), 500u);
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LT(DisplayWidth(line), 80u) << line;
    }
  }
}

}  // namespace
