/*
 * Turns folder entries that are not ordinary files into message lines. Each kind has its own
 * message, and any other value falls to the general one. At most five entries are named, each
 * shown through ShownName, and one extra line counts the rest.
 */
#include "diagnosis/not_a_file_text.h"

#include <cstddef>

#include "diagnosis/shown_name.h"
#include "diagnosis/warning_texts.h"

namespace {

// A box shows a few lines well; a folder of many such entries is one mistake made many times.
constexpr size_t kNamedEntries = 5;

}  // namespace

// kOther, and any value outside the listed kinds, reaches the return after the switch.
MessageId NotAFileMessage(NotAFileKind kind) {
  switch (kind) {
    case NotAFileKind::kFolder:
      return MessageId::kNotAFileFolder;
    case NotAFileKind::kNamedPipe:
      return MessageId::kNotAFileNamedPipe;
    case NotAFileKind::kDevice:
      return MessageId::kNotAFileDevice;
    case NotAFileKind::kSocket:
      return MessageId::kNotAFileSocket;
    case NotAFileKind::kDanglingLink:
      return MessageId::kNotAFileDanglingLink;
    case NotAFileKind::kOther:
      break;
  }
  return MessageId::kNotAFileOther;
}

std::vector<std::string> NotAFileLines(const std::vector<NotAFile>& entries, Language language) {
  std::vector<std::string> lines;
  for (size_t index = 0; index < entries.size() && index < kNamedEntries; ++index) {
    lines.push_back(MessageText(NotAFileMessage(entries[index].kind), language,
                                {{"file", ShownName(entries[index].name)}}));
  }
  // With 8 entries, the first five are named and a sixth line says 3 more, so there are never more
  // than six lines.
  if (entries.size() > kNamedEntries) {
    lines.push_back(MessageText(MessageId::kMoreNotFiles, language,
                                {{"count", std::to_string(entries.size() - kNamedEntries)}}));
  }
  return lines;
}
