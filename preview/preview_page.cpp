#include "preview/preview_page.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#include "base/file_error.h"
#include "base/platform_file.h"

#include "preview/page_parts.h"
#include "preview/page_text.h"
#include "document/xml_reader.h"

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// A path the page may embed: relative to the document's folder. A leading separator, a drive
// ("C:") or a scheme ("http:") in the first piece makes a path absolute, and a document edited
// by hand must not make the page carry files from elsewhere on the disk.
bool IsRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  const std::string_view first = path.substr(0, path.find_first_of("/\\"));
  return first.find(':') == std::string_view::npos;
}

}  // namespace

std::vector<std::string> FindPicturePaths(std::string_view document, std::string& error) {
  std::vector<std::string> paths;
  const auto add = [&](const std::string* path) {
    if (path == nullptr || path->empty()) return;
    for (const std::string& known : paths) {
      if (known == *path) return;
    }
    paths.push_back(*path);
  };
  error = ReadXmlStartTags(document, [&](const XmlStartTag& tag) {
    if (tag.name == "Image") add(tag.Find("path"));
    if (tag.name == "Trigger") add(tag.Find("preview"));
  });
  if (!error.empty()) paths.clear();
  return paths;
}

PreviewPage MakePreviewPage(std::string_view document, bool embed,
                            const PictureReader& read_picture) {
  PreviewPage page;
  std::string error;
  const std::vector<std::string> paths = FindPicturePaths(document, error);
  if (!error.empty()) {
    page.warnings.push_back("the document is not well-formed XML (" + error + ")" +
                            (embed ? "; no picture is embedded" : ""));
  }

  std::string pictures = "{\"pictures\":{";
  std::string unreadable;
  if (embed) {
    bool first = true;
    for (const std::string& path : paths) {
      std::string reason;
      std::optional<std::string> bytes;
      if (IsRelativePath(path)) bytes = read_picture(path);
      if (!IsRelativePath(path)) {
        reason = "not a path relative to the document; only pictures beside it are embedded";
      } else if (!bytes) {
        reason = "cannot be read";
      } else if (!bytes->starts_with(kPngSignature)) {
        reason = "not a PNG picture";
      }
      if (!reason.empty()) {
        page.warnings.push_back(path);
        page.warnings.back().append(": ").append(reason);
        unreadable += unreadable.empty() ? "" : ",";
        AppendJsonString(unreadable, path);
        unreadable += ':';
        AppendJsonString(unreadable, reason);
        continue;
      }
      pictures += first ? "" : ",";
      first = false;
      AppendJsonString(pictures, path);
      pictures += ":\"data:image/png;base64,";
      AppendBase64(pictures, *bytes);
      pictures += '"';
    }
  }
  pictures += "},\"unreadable\":{" + unreadable + "}}";

  const PreviewPageParts parts = GetPreviewPageParts();
  page.html.reserve(parts.head.size() + document.size() + pictures.size() + parts.tail.size() + 64);
  page.html += parts.head;
  AppendJsonString(page.html, document);
  page.html += parts.between;
  page.html += pictures;
  page.html += parts.tail;
  return page;
}

PictureReader ReadPicturesBeside(const std::string& document_path) {
  const std::filesystem::path folder = FileSystemPath(document_path).parent_path();
  return [folder](const std::string& relative_path) -> std::optional<std::string> {
    try {
      // Only regular files: not a folder, a device or a pipe, which could never end.
      return ReadFileContent(Utf8OfPath(folder / FileSystemPath(relative_path)));
    } catch (const FileError&) {
      return std::nullopt;
    }
  };
}

std::string PreviewPagePathFor(const std::string& document_path) {
  constexpr std::string_view kDocumentEnding = ".lqx";
  std::string page = document_path;
  if (page.ends_with(kDocumentEnding)) page.resize(page.size() - kDocumentEnding.size());
  return page + ".preview.html";
}
