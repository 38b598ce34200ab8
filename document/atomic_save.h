#pragma once

#include <functional>
#include <string>
#include <string_view>

// What became of one save: saved, or the path and the reason (the system's error text).
struct SaveResult {
  bool saved = false;
  std::string path;
  std::string reason;
};

// Produces a file's content by calling write with each piece in order. write returns false once
// the file can take nothing more; the producer may stop there.
using ContentProducer = std::function<void(const std::function<bool(std::string_view)>& write)>;

// Replaces the file at path with new content, so that the path holds either its old content or
// all of the new: the content goes to a temporary file in the same directory, which is flushed to
// the disk and then renamed over the target. On failure the old file is left untouched and the
// temporary file is removed; the reason is the system's text for the failing step's error. A
// path that names a directory fails.
SaveResult SaveFileAtomically(const std::string& path, const ContentProducer& produce);
SaveResult SaveFileAtomically(const std::string& path, std::string_view bytes);
