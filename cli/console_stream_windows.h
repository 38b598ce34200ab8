#pragma once

// An output stream on a standard handle of a Windows process. A console gets the text as UTF-16
// through WriteConsoleW, so Japanese names show correctly whatever the console's code page; a
// file or pipe gets the program's UTF-8 bytes unchanged (a document written with "-o -" stays
// byte for byte what the Linux build writes). Windows only.

#include <ostream>
#include <streambuf>
#include <string>

class HandleStreamBuf : public std::streambuf {
 public:
  // standard_handle: STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
  explicit HandleStreamBuf(unsigned long standard_handle);
  ~HandleStreamBuf() override;
  HandleStreamBuf(const HandleStreamBuf&) = delete;
  HandleStreamBuf& operator=(const HandleStreamBuf&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  // Writes what is pending; on a console, an unfinished UTF-8 character waits for its rest.
  bool Flush();

  void* handle_;
  bool console_;
  std::string pending_;
};

class HandleStream : public std::ostream {
 public:
  explicit HandleStream(unsigned long standard_handle)
      : std::ostream(&buffer_), buffer_(standard_handle) {}

 private:
  HandleStreamBuf buffer_;
};
