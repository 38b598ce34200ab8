/*
 * Builds failed readings, and fills a made text's "{file}" by appending it to a copy of the text's
 * values.
 */
#include "song/song_reading.h"

#include <utility>

SongReading SongProblem(MadeText problem) {
  SongReading reading;
  reading.problem = std::move(problem);
  return reading;
}

MadeText WithFile(const MadeText& text, const std::string& file) {
  std::vector<MadeValue> values = text.values();
  values.emplace_back("file", file);
  return MadeText(text.msgid(), std::move(values));
}
