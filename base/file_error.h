#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "base/made_text.h"

// A file that could not be read or written, with the path and the reason a person needs, kept
// as a made text so that every front shows it in its user's language.
class FileError : public std::runtime_error {
 public:
  FileError(std::string path, MadeText reason)
      : std::runtime_error(path + ": " + reason.English()),
        path_(std::move(path)),
        made_reason_(std::move(reason)),
        reason_(made_reason_.English()) {}
  // A reason no catalogue holds (a system's own words).
  FileError(std::string path, std::string reason)
      : FileError(std::move(path), MadeText::Shown(std::move(reason))) {}

  const std::string& path() const { return path_; }
  // The reason in English, for logs and tests.
  const std::string& reason() const { return reason_; }
  const MadeText& made_reason() const { return made_reason_; }

 private:
  std::string path_;
  MadeText made_reason_;
  std::string reason_;
};
