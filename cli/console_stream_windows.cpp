/*
 * Buffers text meant for a standard handle. It sends that text to a console as UTF-16, or to a
 * file or pipe as the original bytes. xsputn collects writes in pending_ and flushes when a
 * console line ends or 64 KiB have piled up. sync and the destructor also flush. On a console,
 * Flush converts only complete UTF-8 characters and keeps a cut-off tail for the next write.
 */
#include "cli/console_stream_windows.h"

#include <windows.h>

#include "base/windows_text.h"

namespace {

// For files and pipes this is the only flush trigger besides sync and destruction, so it caps the
// size of pending_.
constexpr size_t kFlushSize = size_t{64} * 1024;

// The length of text without a UTF-8 character cut off at its end.
size_t CompleteUtf8Length(const std::string& text) {
  size_t start = text.size();
  // Step back over at most three continuation bytes to the lead byte of the last character.
  while (start > 0 && text.size() - start < 4 &&
         (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
    --start;
  }
  // start reaches 0 only for empty text or text made entirely of continuation bytes; with no lead
  // byte to wait on, everything goes out.
  if (start == 0) return text.size();
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  // For example, text "a\xE3\x81" steps back to index 2, finds lead 0xE3 needing 3 bytes and only
  // 2 present, and returns 1, so "a" is written and the two bytes wait.
  const size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  const size_t have = text.size() - start + 1;
  return have < needed ? start - 1 : text.size();
}

}  // namespace

HandleStreamBuf::HandleStreamBuf(unsigned long standard_handle)
    : handle_(GetStdHandle(standard_handle)) {
  DWORD mode = 0;
  // GetConsoleMode fails on files and pipes, which is how a console is told apart.
  console_ = GetConsoleMode(handle_, &mode) != 0;
}

HandleStreamBuf::~HandleStreamBuf() { Flush(); }

HandleStreamBuf::int_type HandleStreamBuf::overflow(int_type c) {
  // An EOF argument is not written; not_eof reports success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize HandleStreamBuf::xsputn(const char* s, std::streamsize n) {
  pending_.append(s, static_cast<size_t>(n));
  // Whole lines go out at once, so messages appear as they are made.
  if ((console_ && pending_.find('\n') != std::string::npos) || pending_.size() >= kFlushSize) {
    // Returning 0 tells the ostream the write failed, which sets its badbit.
    if (!Flush()) return 0;
  }
  return n;
}

int HandleStreamBuf::sync() { return Flush() ? 0 : -1; }

bool HandleStreamBuf::Flush() {
  // With no usable handle (GetStdHandle can return null), the text is dropped and success is
  // reported, so writing never fails for want of a handle.
  if (pending_.empty() || handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
    pending_.clear();
    return true;
  }
  if (console_) {
    const size_t length = CompleteUtf8Length(pending_);
    const std::wstring wide = Utf8ToWide(std::string_view(pending_).substr(0, length));
    // Only the converted prefix is removed; an unfinished character stays pending.
    pending_.erase(0, length);
    DWORD written = 0;
    return wide.empty() ||
           WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  }
  std::string_view rest = pending_;
  // WriteFile may take fewer bytes than asked, so the loop resends the rest until all are written.
  while (!rest.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle_, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr)) {
      // On failure the unwritten rest is discarded rather than kept for another try.
      pending_.clear();
      return false;
    }
    rest.remove_prefix(written);
  }
  pending_.clear();
  return true;
}
