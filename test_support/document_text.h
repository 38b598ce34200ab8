#pragma once

// Helpers for the document tests: expected documents are written one element per line and
// compared as the one line the writer produces.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "document/xml_writer.h"

// The text with every line break removed: expected documents are written one element per line.
inline std::string Joined(std::string_view lines) {
  std::string joined;
  for (const char c : lines) {
    if (c != '\n') joined += c;
  }
  return joined;
}

// A written document broken before every tag, for reading it in a failure message.
inline std::string OneTagPerLine(std::string_view xml) {
  std::string text;
  for (size_t i = 0; i < xml.size(); ++i) {
    if (xml[i] == '<' && i > 0 && xml[i - 1] == '>') text += '\n';
    text += xml[i];
  }
  return text;
}

// Compares whole documents byte for byte; on a difference shows both, one tag per line, and the
// offset of the first differing byte.
inline void ExpectSameXml(std::string_view actual, std::string_view expected) {
  if (actual == expected) return;
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  ADD_FAILURE() << "documents differ at byte " << at << "\n--- actual:\n"
                << OneTagPerLine(actual) << "\n--- expected:\n"
                << OneTagPerLine(expected);
}

// What write puts into an XmlWriter, as one string: the pieces of a section, without the section.
template <typename Write>
std::string WrittenXml(Write write) {
  std::string xml;
  const ByteSink sink = [&xml](std::string_view piece) {
    xml += piece;
    return true;
  };
  XmlWriter writer(sink);
  write(writer);
  writer.Finish();
  return xml;
}
