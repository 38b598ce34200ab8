#include "cli/song_command.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "messages/message_catalog.h"
#include "song/lab_reader.h"
#include "song/mouth_track.h"

namespace {

struct LabProblemMessage {
  LabProblem problem;
  const char* msgid;  // with {file}, and {line} where a line is to blame
};

constexpr LabProblemMessage kLabProblemMessages[] = {
    {LabProblem::kNotText,
     CatalogueId("{file} is not a text file of timing labels (a NUL byte on line {line})")},
    {LabProblem::kEmpty, CatalogueId("{file} holds no timing labels")},
    {LabProblem::kNotALabel,
     CatalogueId("{file}, line {line}: not a timing label (start end phoneme)")},
    {LabProblem::kEndsBeforeStart,
     CatalogueId("{file}, line {line}: the label ends before it starts")},
    {LabProblem::kStartsTooEarly,
     CatalogueId("{file}, line {line}: the label starts before the previous one ends")},
};

std::string ProblemText(const LabReading& reading, const std::string& file, Language language) {
  for (const LabProblemMessage& row : kLabProblemMessages) {
    if (row.problem == reading.problem) {
      return Message(language, row.msgid, {{"file", file}, {"line", std::to_string(reading.line)}});
    }
  }
  return file;
}

// Seconds with three decimals, rounded to the millisecond.
std::string Seconds(double seconds) {
  const long long ms = std::llround(seconds * 1000);
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%03lld", ms / 1000, ms % 1000);
  return text;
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
  const LabReading reading = ReadLab(content);
  if (reading.problem != LabProblem::kNone) {
    err << "lqxgen: " << ProblemText(reading, file, language) << "\n";
    return false;
  }
  const MouthTrack track = MakeMouthTrack(reading.phonemes, options.lead_ms);
  if (!track.unknown.empty()) {
    std::string names;
    for (const std::string& name : track.unknown) names += (names.empty() ? "" : " ") + name;
    const std::string warning = Message(
        language, "{file}: phonemes without a mouth shape, shown as a closed mouth: {phonemes}",
        {{"file", file}, {"phonemes", names}});
    err << "lqxgen: " << Message(language, "warning: {warning}", {{"warning", warning}}) << "\n";
  }
  for (const MouthChange& change : track.changes) {
    out << Seconds(change.time) << '\t' << change.symbol << '\n';
  }
  return true;
}
