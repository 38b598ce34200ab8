/*
 * Builds the extra lines of the message boxes in the user's language from catalog messages, whose
 * {name} placeholders Message fills in. WarningDetails puts up to kShownWarnings warnings into the
 * details. Under each warning with counted pictures, ShortenedNameList cuts the list: Split breaks
 * it at "; " into size groups, and ShortenedGroup breaks each group at ", " into names.
 * NoPicturesReason explains an empty folder, adding lines from NotAFileLines and a hint about a
 * subfolder.
 */
#include "shell/box_texts.h"

#include <vector>

#include "diagnosis/not_a_file_text.h"
#include "diagnosis/shown_name.h"
#include "messages/message_catalog.h"

namespace {

// Always returns at least one part: "" gives {""}, and a separator at the end gives an empty last
// part. With ", ", "a, b" gives {"a", "b"}.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end = text.find(separator); end != std::string::npos;
       end = text.find(separator, start)) {
    parts.push_back(text.substr(start, end - start));
    start = end + separator.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

// One size group "32x32: a.png, b.png, ..." (or a bare list) cut to its first names.
std::string ShortenedGroup(const std::string& group, Language language) {
  // head keeps the ": " with the size, so "32x32: a.png" keeps "32x32: ". With no colon, head is
  // empty and the whole group is names.
  const size_t colon = group.find(": ");
  const std::string head = colon == std::string::npos ? "" : group.substr(0, colon + 2);
  const std::vector<std::string> names =
      Split(colon == std::string::npos ? group : group.substr(colon + 2), ", ");
  // A group with at most kShownNames names comes back unchanged. With 7 names, the first 5 are
  // joined and the message adds "and 2 more".
  if (names.size() <= kShownNames) return group;
  std::string shown;
  for (size_t index = 0; index < kShownNames; ++index) {
    shown += (index ? ", " : "") + names[index];
  }
  return head + Message(language, "{files} and {count} more",
                        {{"files", shown}, {"count", std::to_string(names.size() - kShownNames)}});
}

}  // namespace

std::string WarningCountLine(size_t count, Language language) {
  // No warnings means no line; callers such as FinishedMessage only append it when warnings exist.
  if (count == 0) return "";
  if (count == 1) return Message(language, "1 warning: see the details.");
  return Message(language, "{count} warnings: see the details.",
                 {{"count", std::to_string(count)}});
}

std::string ShortenedNameList(const std::string& counted_files, Language language) {
  std::string shortened;
  // Groups are shortened one by one and joined again with "; ", so "32x32: 8 names; 16x16: 2
  // names" keeps both groups and cuts only the first.
  for (const std::string& group : Split(counted_files, "; ")) {
    shortened += (shortened.empty() ? "" : "; ") + ShortenedGroup(group, language);
  }
  return shortened;
}

std::string WarningDetails(const FolderDiagnosis& diagnosis, Language language) {
  const std::vector<std::string>& warnings = diagnosis.warnings;
  std::string details;
  // counted_files is keyed by the warning's index, so the names attach to the warning they count.
  // An empty list adds no line.
  for (size_t index = 0; index < warnings.size() && index < kShownWarnings; ++index) {
    if (!details.empty()) details += "\n\n";
    details += warnings[index];
    if (const auto counted = diagnosis.counted_files.find(index);
        counted != diagnosis.counted_files.end() && !counted->second.empty()) {
      details += "\n" + Message(language, "the pictures: {files}",
                                {{"files", ShortenedNameList(counted->second, language)}});
    }
  }
  // The rest are counted, not listed: 20003 warnings show 10, then "... and 19993 more warnings".
  // Exactly kShownWarnings adds nothing.
  if (warnings.size() > kShownWarnings) {
    details += "\n\n" + Message(language, "... and {count} more warnings",
                                {{"count", std::to_string(warnings.size() - kShownWarnings)}});
  }
  return details;
}

std::string NoPicturesReason(const std::string& folder_text, const MissingPictures& missing,
                             Language language) {
  const std::string folder = ShownName(folder_text);
  // A missing path or a non-folder needs one line, so those cases return at once. Only kNoPictures
  // goes on to list the entries that are not files and the subfolder hint.
  switch (missing.kind) {
    case MissingPictures::Kind::kNoSuchFolder:
      return Message(language, "no such folder: {folder}", {{"folder", folder}});
    case MissingPictures::Kind::kNotAFolder:
      return Message(language, "not a folder: {folder}", {{"folder", folder}});
    case MissingPictures::Kind::kNoPictures:
      break;
  }
  std::string reason = Message(language, "no PNG images found in {folder}", {{"folder", folder}});
  // Each line from NotAFileLines becomes its own line below the headline.
  for (const std::string& line : NotAFileLines(missing.not_files, language)) reason += "\n" + line;
  if (!missing.subfolder_with_pictures.empty()) {
    reason += "\n" + Message(language,
                             "{subfolder} holds PNG images, but only the folder itself is read: "
                             "name that folder",
                             {{"subfolder", ShownName(missing.subfolder_with_pictures)}});
  }
  return reason;
}
