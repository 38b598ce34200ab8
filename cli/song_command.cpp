#include "cli/song_command.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "messages/message_catalog.h"
#include "song/mouth_track.h"
#include "song/song_file.h"

namespace {

// Appends seconds with three decimals, rounded to the millisecond.
void AppendSeconds(std::string& out, double seconds) {
  const long long ms = std::llround(seconds * 1000);
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, ms / 1000).ptr;
  const long long fraction = ms % 1000;
  *end++ = '.';
  *end++ = static_cast<char>('0' + fraction / 100);
  *end++ = static_cast<char>('0' + fraction / 10 % 10);
  *end++ = static_cast<char>('0' + fraction % 10);
  out.append(text, end);
}

}  // namespace

bool PrintSongTimeline(const CliOptions& options, Language language, std::ostream& out,
                       std::ostream& err) {
  const std::string& file = *options.song;
  std::string content;
  try {
    content = ReadFileContent(file);
  } catch (const FileError& error) {
    err << "lqxgen: "
        << Message(
               language, "cannot read {file}: {reason}",
               {{"file", error.path()}, {"reason", RenderMadeText(language, error.made_reason())}})
        << "\n";
    return false;
  }
  const SongReading reading = ReadSongFile(file, content);
  if (!reading.ok()) {
    err << "lqxgen: " << RenderMadeText(language, WithFile(reading.problem, file)) << "\n";
    return false;
  }
  const auto warn = [&err, language](const std::string& warning) {
    err << "lqxgen: " << Message(language, "warning: {warning}", {{"warning", warning}}) << "\n";
  };
  for (const MadeText& warning : reading.warnings) {
    warn(RenderMadeText(language, WithFile(warning, file)));
  }
  const MouthTrack track = MakeMouthTrack(reading.phonemes, options.lead_ms, reading.lyrics);
  if (!track.unknown.empty()) {
    std::string names;
    for (const std::string& name : track.unknown) names += (names.empty() ? "" : " ") + name;
    warn(Message(language,
                 "{file}: phonemes without a mouth shape, shown as a closed mouth: {phonemes}",
                 {{"file", file}, {"phonemes", names}}));
  }
  // One write of the whole track: a long song has a hundred thousand lines.
  std::string lines;
  lines.reserve(track.changes.size() * 12);
  for (const MouthChange& change : track.changes) {
    AppendSeconds(lines, change.time);
    lines += '\t';
    lines += change.symbol;
    lines += '\n';
  }
  out << lines;
  return true;
}
