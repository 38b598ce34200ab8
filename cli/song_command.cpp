/*
 * Prints a song's mouth track for --timeline and reports how a song reading went.
 * PrintSongTimeline reads the label file with the lead time and lets ReportSongReading decide
 * whether to go on. It then writes every change as its time and symbol, one per line.
 */
#include "cli/song_command.h"

#include <charconv>
#include <cmath>
#include <string>

#include "messages/message_catalog.h"

namespace {

// Appends seconds with three decimals, rounded to the millisecond.
void AppendSeconds(std::string& out, double seconds) {
  // Example: 2.0007 s becomes 2001 ms and is written "2.001".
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
  // options.song must be set; it is dereferenced without a check.
  const SongTrackReading reading = ReadSongTrack(*options.song, options.lead_ms);
  if (!ReportSongReading(reading, language, err)) return false;
  // One write of the whole track: a long song has a hundred thousand lines.
  std::string lines;
  // A rough guess at bytes per line, so the string seldom grows while it is built.
  lines.reserve(reading.track.changes.size() * 12);
  for (const MouthChange& change : reading.track.changes) {
    AppendSeconds(lines, change.time);
    lines += '\t';
    lines += change.symbol;
    lines += '\n';
  }
  out << lines;
  return true;
}

bool ReportSongReading(const SongTrackReading& reading, Language language, std::ostream& err) {
  // A reading that is not ok gives only its problem; its warnings are not printed.
  if (!reading.ok()) {
    err << "lqxgen: " << RenderMadeText(language, reading.problem) << "\n";
    return false;
  }
  for (const MadeText& warning : reading.warnings) {
    err << "lqxgen: "
        << Message(language, "warning: {warning}", {{"warning", RenderMadeText(language, warning)}})
        << "\n";
  }
  return true;
}
