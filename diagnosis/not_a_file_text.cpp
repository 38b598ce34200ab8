#include "diagnosis/not_a_file_text.h"

#include <cstddef>

#include "diagnosis/shown_name.h"
#include "diagnosis/warning_texts.h"

namespace {

// A box shows a few lines well; a folder of many such entries is one mistake made many times.
constexpr size_t kNamedEntries = 5;

}  // namespace

std::string_view NotAFileTemplate(NotAFileKind kind) {
  switch (kind) {
    case NotAFileKind::kFolder:
      return TemplateOf(MessageId::kNotAFileFolder);
    case NotAFileKind::kNamedPipe:
      return TemplateOf(MessageId::kNotAFileNamedPipe);
    case NotAFileKind::kDevice:
      return TemplateOf(MessageId::kNotAFileDevice);
    case NotAFileKind::kSocket:
      return TemplateOf(MessageId::kNotAFileSocket);
    case NotAFileKind::kDanglingLink:
      return TemplateOf(MessageId::kNotAFileDanglingLink);
    case NotAFileKind::kOther:
      break;
  }
  return TemplateOf(MessageId::kNotAFileOther);
}

std::vector<NotAFileLine> NotAFileLines(const std::vector<NotAFile>& entries) {
  std::vector<NotAFileLine> lines;
  for (size_t index = 0; index < entries.size() && index < kNamedEntries; ++index) {
    lines.push_back(
        {NotAFileTemplate(entries[index].kind), "file", ShownName(entries[index].name)});
  }
  if (entries.size() > kNamedEntries) {
    lines.push_back({"... and {count} more like these", "count",
                     std::to_string(entries.size() - kNamedEntries)});
  }
  return lines;
}
