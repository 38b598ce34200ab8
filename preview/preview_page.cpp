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

std::vector<std::string> WritePreviewPage(std::string_view document, bool embed,
                                          const PictureReader& read_picture,
                                          const ByteSink& write) {
  std::vector<std::string> warnings;
  std::string error;
  const std::vector<DocumentPicture> list = FindPicturePaths(document, error);
  if (!error.empty()) {
    warnings.push_back("the document is not well-formed XML (" + error + ")" +
                       (embed ? "; no picture is embedded" : ""));
  }

  // The page goes out in pieces of about kPiece bytes, so that memory does not grow with it.
  constexpr size_t kPiece = size_t{64} * 1024;
  std::string piece;
  piece.reserve(kPiece + 1024);
  bool open = true;
  const auto flush = [&](bool always) {
    if (!open || (!always && piece.size() < kPiece)) return;
    open = write(piece);
    piece.clear();
  };

  const PreviewPageParts parts = GetPreviewPageParts();
  piece += parts.head;
  piece += '"';
  for (size_t at = 0; at < document.size() && open;) {
    const size_t end = at + Utf8PieceEnd(document.substr(at), kPiece);
    AppendJsonStringContent(piece, document.substr(at, end - at));
    flush(true);
    at = end;
  }
  piece += '"';
  piece += parts.between;

  // The page's script loads exactly these pictures: each with its users, and either the data
  // URL it is embedded as, the problem that keeps it off the page, or neither (then it is loaded
  // from its path beside the page).
  piece += "{\"pictures\":[";
  bool first = true;
  for (const DocumentPicture& picture : list) {
    if (!open) break;
    std::string data_url;
    const std::optional<std::string> problem =
        LoadPicture(picture.path, embed, read_picture, data_url);
    piece += first ? "{\"path\":" : ",{\"path\":";
    first = false;
    AppendJsonString(piece, picture.path);
    piece += ",\"users\":[";
    for (size_t i = 0; i < picture.users.size(); ++i) {
      if (i > 0) piece += ',';
      AppendJsonString(piece, picture.users[i]);
    }
    piece += ']';
    if (problem) {
      warnings.push_back(picture.path + ": " + *problem);
      piece += ",\"problem\":";
      AppendJsonString(piece, *problem);
    } else if (!data_url.empty()) {
      piece += ",\"data\":\"";
      piece += data_url;
      piece += '"';
    }
    piece += '}';
    flush(false);
  }
  piece += "]}";
  piece += parts.tail;
  flush(true);
  return warnings;
}

PreviewPage MakePreviewPage(std::string_view document, bool embed,
                            const PictureReader& read_picture) {
  PreviewPage page;
  page.warnings = WritePreviewPage(document, embed, read_picture, [&](std::string_view piece) {
    page.html.append(piece);
    return true;
  });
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
