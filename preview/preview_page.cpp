#include "preview/preview_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "messages/message_catalog.h"
#include "preview/document_pictures.h"
#include "preview/page_parts.h"
#include "preview/page_text.h"

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// Why picture cannot be shown, as the msgid that says so with {path}, or nothing; with embed,
// reads it into data_url.
std::optional<std::string> LoadPicture(const std::string& path, bool embed,
                                       const PictureReader& read_picture, std::string& data_url) {
  if (std::optional<std::string> outside = WhyPictureIsOutside(path)) return outside;
  if (!embed) return std::nullopt;
  const std::optional<std::string> bytes = read_picture(path);
  if (!bytes) return CatalogueId("{path}: cannot be read");
  if (!bytes->starts_with(kPngSignature)) return CatalogueId("{path}: not a PNG picture");
  data_url = "data:image/png;base64,";
  AppendBase64(data_url, *bytes);
  return std::nullopt;
}

// Seconds as a JSON number to the microsecond, the same text on every platform. A song's times
// are from 0 to far less than a year; anything else (a time before the start, not a number)
// is written as 0, so that the page's data stays valid JSON.
void AppendSeconds(std::string& out, double seconds) {
  constexpr double kYear = 366.0 * 24 * 60 * 60;
  const long long us = seconds > 0 ? std::llround(std::min(seconds, kYear) * 1e6) : 0;
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%06lld", us / 1000000, us % 1000000);
  std::string_view digits = text;
  while (digits.ends_with('0')) digits.remove_suffix(1);
  if (digits.ends_with('.')) digits.remove_suffix(1);
  out += digits;
}

// The items as a JSON array of arrays, [[...],[...],...], the fields of each row written by
// append_fields. A row goes out through flush as soon as it is written, until the sink stops
// taking (open).
template <typename Item, typename AppendFields, typename Flush>
void AppendRows(std::string& piece, const std::vector<Item>& items, const bool& open,
                const Flush& flush, const AppendFields& append_fields) {
  piece += '[';
  for (size_t i = 0; i < items.size() && open; ++i) {
    piece += i == 0 ? "[" : ",[";
    append_fields(items[i]);
    piece += ']';
    flush(false);
  }
  piece += ']';
}

// The song as the page's script reads it: {"changes":[[seconds,symbol,text],...],
// "lyrics":[[start,end,text],...],"sound":{"path":...}|{"data":...}|null}, or null for none.
// A long song goes out in pieces through flush, until the sink stops taking (open).
template <typename Flush>
void AppendSong(std::string& piece, const PageSong* song, const bool& open, const Flush& flush) {
  if (song == nullptr) {
    piece += "null";
    return;
  }
  piece += "{\"changes\":";
  AppendRows(piece, song->track.changes, open, flush, [&piece](const MouthChange& change) {
    AppendSeconds(piece, change.time);
    piece += ',';
    AppendJsonString(piece, change.symbol);
    piece += ',';
    AppendJsonString(piece, change.text);
  });
  piece += ",\"lyrics\":";
  AppendRows(piece, song->track.lyrics, open, flush, [&piece](const SungLyric& lyric) {
    AppendSeconds(piece, lyric.start);
    piece += ',';
    AppendSeconds(piece, lyric.end);
    piece += ',';
    AppendJsonString(piece, lyric.text);
  });
  piece += ",\"sound\":";
  if (!song->sound_bytes.empty()) {
    piece += "{\"data\":\"data:";
    piece += song->media_type;
    piece += ";base64,";
    // Whole groups of three bytes a piece, so that the pieces' base64 joins into the sound's.
    constexpr size_t kChunk = size_t{48} * 1024;
    for (size_t at = 0; at < song->sound_bytes.size() && open; at += kChunk) {
      AppendBase64(piece, song->sound_bytes.substr(at, kChunk));
      flush(false);
    }
    piece += "\"}";
  } else if (!song->sound_path.empty()) {
    piece += "{\"path\":";
    AppendJsonString(piece, song->sound_path);
    piece += '}';
  } else {
    piece += "null";
  }
  piece += '}';
}

}  // namespace

std::vector<MadeText> WritePreviewPage(std::string_view document, bool embed,
                                       const PictureReader& read_picture, Language language,
                                       const ByteSink& write, const PageSong* song) {
  std::vector<MadeText> warnings;
  std::string error;
  const std::vector<DocumentPicture> list = FindPicturePaths(document, error);
  if (!error.empty()) {
    warnings.emplace_back(embed ? "the document is not well-formed XML ({error}); no picture is "
                                  "embedded"
                                : "the document is not well-formed XML ({error})",
                          std::vector<MadeValue>{MadeValue("error", error)});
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

  const PreviewPageParts parts = GetPreviewPageParts(language);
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

  // The page's script loads exactly these pictures, by their paths beside the page or as the
  // data URLs they are embedded as; a picture with a problem stays off the page, and its problem
  // goes in as the line the page shows, in its language. Problems and data URLs name their
  // picture by its place in the list: the list stays one short string a picture,
  // and who names a picture is found in the document, which the page holds already.
  piece += "{\"paths\":[";
  std::vector<std::pair<size_t, std::string>> problems;
  for (size_t i = 0; i < list.size() && open; ++i) {
    if (i > 0) piece += ',';
    AppendJsonString(piece, list[i].path);
    flush(false);
  }
  piece += "],\"data\":[";
  bool first = true;
  for (size_t i = 0; i < list.size() && open; ++i) {
    const std::string& path = list[i].path;
    std::string data_url;
    if (std::optional<std::string> problem = LoadPicture(path, embed, read_picture, data_url)) {
      warnings.emplace_back(*problem, std::vector<MadeValue>{MadeValue("path", path)});
      problems.emplace_back(i, Message(language, *problem, {{"path", path}}));
      continue;
    }
    if (data_url.empty()) continue;
    piece += first ? "[" : ",[";
    first = false;
    piece += std::to_string(i);
    piece += ",\"";
    piece += data_url;
    piece += "\"]";
    flush(false);
  }
  piece += "],\"problems\":[";
  for (size_t k = 0; k < problems.size() && open; ++k) {
    piece += k == 0 ? "[" : ",[";
    piece += std::to_string(problems[k].first);
    piece += ',';
    AppendJsonString(piece, problems[k].second);
    piece += ']';
    flush(false);
  }
  piece += "]}";
  piece += parts.after_pictures;
  if (open) AppendSong(piece, song, open, flush);
  piece += parts.tail;
  flush(true);
  return warnings;
}

PreviewPage MakePreviewPage(std::string_view document, bool embed,
                            const PictureReader& read_picture, Language language,
                            const PageSong* song) {
  PreviewPage page;
  const std::vector<MadeText> warnings = WritePreviewPage(
      document, embed, read_picture, language,
      [&](std::string_view piece) {
        page.html.append(piece);
        return true;
      },
      song);
  for (const MadeText& warning : warnings) page.warnings.push_back(warning.English());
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
