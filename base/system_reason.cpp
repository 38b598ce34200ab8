/*
 * Maps a failed system call's code to a made text. A fixed table pairs each catalogue message id
 * with one errno value and up to two Windows codes. Both lookups scan the table in order and
 * return MadeText(msgid) on the first match, or the system's own words as a shown text otherwise.
 * The error_code overload picks a lookup by the code's category.
 */
#include "base/system_reason.h"

#include <cerrno>
#include <cstring>
#include <string>

#ifdef _WIN32
#include "base/windows_text.h"
#endif

namespace {

// GetLastError codes, by number so that the table needs no Windows header.
constexpr unsigned long kFileNotFound = 2;
constexpr unsigned long kPathNotFound = 3;
constexpr unsigned long kTooManyOpenFiles = 4;
constexpr unsigned long kAccessDenied = 5;
constexpr unsigned long kWriteProtect = 19;
constexpr unsigned long kSharingViolation = 32;
constexpr unsigned long kHandleDiskFull = 39;
constexpr unsigned long kFileExists = 80;
constexpr unsigned long kDiskFull = 112;
constexpr unsigned long kBusy = 170;
constexpr unsigned long kAlreadyExists = 183;
constexpr unsigned long kFilenameTooLong = 206;
constexpr unsigned long kDirectoryName = 267;
constexpr unsigned long kIoDevice = 1117;

// One row per reason the catalogue words: its message id (the text glibc gives, so that the
// English stays the system's own) and the codes that mean it, errno's and Windows' (0: none).
struct SystemReasonRow {
  const char* msgid;
  int errno_value;
  // Unused slots hold 0, which WindowsSystemReason skips, so a row may carry one Windows code or
  // none.
  unsigned long windows_codes[2];
};
constexpr SystemReasonRow kSystemReasons[] = {
    {CatalogueId("No such file or directory"), ENOENT, {kFileNotFound, kPathNotFound}},
    {CatalogueId("Permission denied"), EACCES, {kAccessDenied, 0}},
    {CatalogueId("Operation not permitted"), EPERM, {0, 0}},
    {CatalogueId("No space left on device"), ENOSPC, {kDiskFull, kHandleDiskFull}},
    {CatalogueId("Read-only file system"), EROFS, {kWriteProtect, 0}},
    {CatalogueId("File name too long"), ENAMETOOLONG, {kFilenameTooLong, 0}},
    {CatalogueId("Is a directory"), EISDIR, {0, 0}},
    {CatalogueId("Not a directory"), ENOTDIR, {kDirectoryName, 0}},
    {CatalogueId("File exists"), EEXIST, {kFileExists, kAlreadyExists}},
    {CatalogueId("Device or resource busy"), EBUSY, {kSharingViolation, kBusy}},
    {CatalogueId("Input/output error"), EIO, {kIoDevice, 0}},
    {CatalogueId("Too many open files"), EMFILE, {kTooManyOpenFiles, 0}},
    {CatalogueId("Too many open files in system"), ENFILE, {0, 0}},
};

}  // namespace

MadeText SystemReason(int error_number) {
  for (const SystemReasonRow& row : kSystemReasons) {
    // Each errno value appears in only one row, so the scan order does not change the result.
    if (row.errno_value == error_number) return MadeText(row.msgid);
  }
  // An unlisted code, such as EDOM, gets the C library's text marked as shown rather than as a
  // catalogue id.
  return MadeText::Shown(std::strerror(error_number));
}

MadeText SystemReason(const std::error_code& error) {
  // Generic-category values are errno values, so they share the errno table.
  if (error.category() == std::generic_category()) return SystemReason(error.value());
#ifdef _WIN32
  if (error.category() == std::system_category()) {
    return WindowsSystemReason(static_cast<unsigned long>(error.value()));
  }
#else
  // On POSIX systems the system category's codes are errno values.
  if (error.category() == std::system_category()) return SystemReason(error.value());
#endif
  // Codes of any other category, or a Windows system code off Windows, fall through to the
  // category's own message.
  return MadeText::Shown(error.message());
}

MadeText WindowsSystemReason(unsigned long error_code) {
  for (const SystemReasonRow& row : kSystemReasons) {
    for (const unsigned long code : row.windows_codes) {
      // Without the zero test, WindowsSystemReason(0) would match the empty second slot of the
      // "Permission denied" row.
      if (code != 0 && code == error_code) return MadeText(row.msgid);
    }
  }
#ifdef _WIN32
  return MadeText::Shown(WindowsErrorText(error_code));
#else
  // Off Windows there is no system text to ask for, so code 1 reads "error 1".
  return MadeText::Shown("error " + std::to_string(error_code));
#endif
}
