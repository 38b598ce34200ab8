/*
 * Builds the made text for an unreadable file, with its name and reason filled in as values.
 */
#include "base/file_failure_text.h"

#include <utility>

MadeText CannotReadText(std::string file, MadeText reason) {
  return MadeText("cannot read {file}: {reason}",
                  {MadeValue("file", std::move(file)), MadeValue("reason", std::move(reason))});
}
