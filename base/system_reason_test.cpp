/*
 * Walks every listed code through all three entry points and checks that unlisted codes fall back
 * to shown system text.
 */
#include "base/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace {

// The listed codes give the catalogue's message ids, errno's and Windows' alike; any other code
// gives the system's own text, which no catalogue holds.
TEST(SystemReason, ListedCodesGiveTheCatalogueIdOthersTheSystemsText) {
  // One row per expected mapping; ENOENT appears twice to cover both of its Windows codes.
  const struct {
    int errno_value;
    unsigned long windows_code;  // 0: none
    const char* msgid;
  } cases[] = {
      {ENOENT, 2, "No such file or directory"},  {ENOENT, 3, "No such file or directory"},
      {EACCES, 5, "Permission denied"},          {EPERM, 0, "Operation not permitted"},
      {ENOSPC, 112, "No space left on device"},  {EROFS, 19, "Read-only file system"},
      {ENAMETOOLONG, 206, "File name too long"}, {EISDIR, 0, "Is a directory"},
      {ENOTDIR, 267, "Not a directory"},         {EEXIST, 183, "File exists"},
      {EBUSY, 32, "Device or resource busy"},    {EIO, 1117, "Input/output error"},
      {EMFILE, 4, "Too many open files"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SystemReason(c.errno_value), MadeText(c.msgid)) << c.msgid;
    // make_error_code on an errc value yields the generic category, so this exercises the
    // error_code overload's errno path.
    EXPECT_EQ(SystemReason(std::make_error_code(static_cast<std::errc>(c.errno_value))),
              MadeText(c.msgid));
    // Zero marks a row without a Windows code, matching the table's empty slots.
    if (c.windows_code != 0) {
      EXPECT_EQ(WindowsSystemReason(c.windows_code), MadeText(c.msgid));
    }
  }
  const MadeText other = SystemReason(EDOM);
  EXPECT_TRUE(other.shown());
  // EDOM is in no row, so its English must equal strerror's text exactly.
  EXPECT_EQ(other.English(), std::strerror(EDOM));
  EXPECT_TRUE(WindowsSystemReason(1).shown());  // ERROR_INVALID_FUNCTION is not listed
  EXPECT_EQ(SystemReason(std::error_code(ENOENT, std::generic_category())),
            MadeText("No such file or directory"));
}

}  // namespace
