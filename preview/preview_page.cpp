#include "preview/preview_page.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "preview/document_pictures.h"
#include "preview/page_parts.h"
#include "preview/page_text.h"

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// Why picture cannot be shown, or nothing; with embed, reads it into data_url.
std::optional<std::string> LoadPicture(const std::string& path, bool embed,
                                       const PictureReader& read_picture, std::string& data_url) {
  if (std::optional<std::string> outside = WhyPictureIsOutside(path)) return outside;
  if (!embed) return std::nullopt;
  const std::optional<std::string> bytes = read_picture(path);
  if (!bytes) return "cannot be read";
  if (!bytes->starts_with(kPngSignature)) return "not a PNG picture";
  data_url = "data:image/png;base64,";
  AppendBase64(data_url, *bytes);
  return std::nullopt;
}

}  // namespace

PreviewPage MakePreviewPage(std::string_view document, bool embed,
                            const PictureReader& read_picture) {
  PreviewPage page;
  std::string error;
  const std::vector<DocumentPicture> list = FindPicturePaths(document, error);
  if (!error.empty()) {
    page.warnings.push_back("the document is not well-formed XML (" + error + ")" +
                            (embed ? "; no picture is embedded" : ""));
  }

  // The page's script loads exactly these pictures: each with its users, and either the data
  // URL it is embedded as, the problem that keeps it off the page, or neither (then it is loaded
  // from its path beside the page).
  std::string pictures = "{\"pictures\":[";
  std::string data_url;
  for (const DocumentPicture& picture : list) {
    data_url.clear();
    const std::optional<std::string> problem =
        LoadPicture(picture.path, embed, read_picture, data_url);
    pictures += pictures.back() == '[' ? "{\"path\":" : ",{\"path\":";
    AppendJsonString(pictures, picture.path);
    pictures += ",\"users\":[";
    for (size_t i = 0; i < picture.users.size(); ++i) {
      if (i > 0) pictures += ',';
      AppendJsonString(pictures, picture.users[i]);
    }
    pictures += ']';
    if (problem) {
      page.warnings.push_back(picture.path + ": " + *problem);
      pictures += ",\"problem\":";
      AppendJsonString(pictures, *problem);
    } else if (!data_url.empty()) {
      pictures += ",\"data\":\"" + data_url + '"';
    }
    pictures += '}';
  }
  pictures += "]}";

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
    if (WhyPictureIsOutside(relative_path)) return std::nullopt;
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
