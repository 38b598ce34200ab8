// A stand-in for ffmpeg.exe in the Windows tests: it records what it is given beside itself,
// its arguments one a line in arguments.txt (UTF-8) and its standard input in input.bin, and
// writes "video" to its last argument when that is a "file:" name, as ffmpeg writes its output.
// With an exit-code.txt beside it, it fails instead: it says so on its standard error and ends
// with that code.
#include <windows.h>

#include <string>

#include "base/windows_text.h"

namespace {

std::wstring OwnFolder() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// Shared for reading and writing, as ffmpeg opens its output.
bool WriteWhole(const std::wstring& path, const std::string& bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool wrote =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size();
  return CloseHandle(file) && wrote;
}

std::string ReadWhole(HANDLE from) {
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  return bytes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring folder = OwnFolder();
  std::string arguments;
  for (int i = 1; i < argc; ++i) arguments += WideToUtf8(argv[i]) + "\n";
  WriteWhole(folder + L"arguments.txt", arguments);
  WriteWhole(folder + L"input.bin", ReadWhole(GetStdHandle(STD_INPUT_HANDLE)));

  const HANDLE exit_code = CreateFileW((folder + L"exit-code.txt").c_str(), GENERIC_READ,
                                       FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (exit_code != INVALID_HANDLE_VALUE) {
    const std::string code = ReadWhole(exit_code);
    CloseHandle(exit_code);
    const std::string said = "stand-in ffmpeg fails on purpose\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), said.data(), static_cast<DWORD>(said.size()),
              &written, nullptr);
    return std::atoi(code.c_str());
  }
  const std::wstring last = argc > 1 ? argv[argc - 1] : L"";
  if (last.starts_with(L"file:")) return WriteWhole(last.substr(5), "video") ? 0 : 1;
  return 0;
}
