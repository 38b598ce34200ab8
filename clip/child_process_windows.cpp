// Child processes on Windows: CreateProcessW with anonymous pipes for the standard streams. Only
// the child's ends of the pipes are inherited, named in a handle list, so that no other handle
// of this process (another child's pipe, an open document) leaks into it. The command line is
// quoted so that the child's C runtime splits it back into the same arguments, and no console
// window appears for it.
#include <windows.h>

#include <array>
#include <thread>

#include "base/file_error.h"
#include "base/system_reason.h"
#include "base/windows_text.h"
#include "clip/child_process.h"
#include "clip/command_line.h"
#include "clip/stream_tail.h"

namespace {

// Leaves the handle null either way, so a second call, a handle never opened, or one left as
// INVALID_HANDLE_VALUE by a failed CreateFileW closes nothing twice.
void CloseIfOpen(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = nullptr;
}

// Reads the pipe to its end into tail, then closes it.
void Drain(HANDLE pipe, StreamTail* tail) {
  std::array<char, 4096> buffer{};
  DWORD got = 0;
  // ReadFile fails once every write end is closed (the child ended and this process closed its
  // own), which ends the loop; a zero-byte read ends it too.
  while (ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
         got > 0) {
    tail->Add(std::string_view(buffer.data(), got));
  }
  CloseHandle(pipe);
}

// A pipe whose child end alone can be inherited.
struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
};

// Returns ERROR_SUCCESS or the system's error code. The pipe is made non-inheritable, and only the
// end the child uses gets the inherit flag: the read end for its input, the write end for error or
// output.
DWORD MakePipe(Pipe& pipe, bool child_reads) {
  if (!CreatePipe(&pipe.read, &pipe.write, nullptr, 0)) return GetLastError();
  if (!SetHandleInformation(child_reads ? pipe.read : pipe.write, HANDLE_FLAG_INHERIT,
                            HANDLE_FLAG_INHERIT)) {
    return GetLastError();
  }
  return ERROR_SUCCESS;
}

}  // namespace

struct ChildProcess::Running {
  HANDLE process = nullptr;
  HANDLE input = nullptr;
  bool waited = false;
  int exit_code = -1;
  StreamTail error{kErrorTailBytes};
  StreamTail output{kOutputBytes};
  std::thread error_reader;
  std::thread output_reader;

  // Waits for the process, takes its exit code (-1 if it cannot be read), closes the process
  // handle and only then joins the readers, which finish when the child's write ends close with
  // it. Later calls return the stored code.
  int Reap() {
    if (waited) return exit_code;
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    exit_code = GetExitCodeProcess(process, &code) ? static_cast<int>(code) : -1;
    CloseIfOpen(process);
    if (error_reader.joinable()) error_reader.join();
    if (output_reader.joinable()) output_reader.join();
    waited = true;
    return exit_code;
  }
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           bool keep_output)
    : running_(std::make_unique<Running>()) {
  Pipe input;
  Pipe error;
  Pipe output;
  HANDLE null_output = nullptr;
  const auto close_all = [&] {
    for (HANDLE* handle : {&input.read, &input.write, &error.read, &error.write, &output.read,
                           &output.write, &null_output}) {
      CloseIfOpen(*handle);
    }
  };
  DWORD failure = MakePipe(input, true);
  if (failure == ERROR_SUCCESS) failure = MakePipe(error, false);
  if (failure == ERROR_SUCCESS && keep_output) failure = MakePipe(output, false);
  if (failure == ERROR_SUCCESS && !keep_output) {
    // Standard output goes to NUL when it is not kept; unlike the pipes, this handle is opened
    // inheritable from the start, as the handle list below passes on only inheritable handles.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    null_output = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                              OPEN_EXISTING, 0, nullptr);
    if (null_output == INVALID_HANDLE_VALUE) failure = GetLastError();
  }
  if (failure != ERROR_SUCCESS) {
    close_all();
    throw FileError(program, WindowsSystemReason(failure));
  }

  // The child's stdin, stdout and stderr, in the order used below; the handle list limits
  // inheritance to exactly these, although CreateProcessW is told to inherit handles.
  std::array<HANDLE, 3> inherited{input.read, keep_output ? output.write : null_output,
                                  error.write};
  SIZE_T list_size = 0;
  // This first call only reports the size that a one-entry list needs; its failure is expected.
  InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
  std::vector<char> list_bytes(list_size);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_bytes.data());
  if (!InitializeProcThreadAttributeList(list, 1, 0, &list_size) ||
      !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                 sizeof inherited, nullptr, nullptr)) {
    failure = GetLastError();
    close_all();
    throw FileError(program, WindowsSystemReason(failure));
  }

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = inherited[0];
  startup.StartupInfo.hStdOutput = inherited[1];
  startup.StartupInfo.hStdError = inherited[2];
  startup.lpAttributeList = list;
  const std::wstring application = Utf8ToWide(program);
  // CreateProcessW may write into the command line, so it gets a mutable buffer; application names
  // the program, so no search path is used.
  std::wstring command = Utf8ToWide(WindowsCommandLine(program, arguments));
  PROCESS_INFORMATION started{};
  const BOOL created =
      CreateProcessW(application.c_str(), command.data(), nullptr, nullptr, TRUE,
                     CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT,
                     nullptr, nullptr, &startup.StartupInfo, &started);
  // The error is taken before DeleteProcThreadAttributeList, which could change the last error.
  failure = created ? ERROR_SUCCESS : GetLastError();
  DeleteProcThreadAttributeList(list);
  if (!created) {
    close_all();
    throw FileError(program, WindowsSystemReason(failure));
  }
  // The thread handle is not needed; only the process handle is kept, for Reap.
  CloseHandle(started.hThread);
  running_->process = started.hProcess;
  // Only the child holds its ends now, so that the readers see the end of its streams.
  CloseIfOpen(input.read);
  CloseIfOpen(error.write);
  CloseIfOpen(output.write);
  CloseIfOpen(null_output);
  running_->input = input.write;
  running_->error_reader = std::thread(Drain, error.read, &running_->error);
  if (keep_output) running_->output_reader = std::thread(Drain, output.read, &running_->output);
}

ChildProcess::~ChildProcess() {
  if (running_ && !running_->waited) Kill();
}

bool ChildProcess::Write(std::string_view bytes) {
  if (running_->input == nullptr) return false;
  while (!bytes.empty()) {
    // WriteFile takes a DWORD count, so each call sends at most 0x40000000 bytes and the loop
    // sends the rest.
    const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(running_->input, bytes.data(), chunk, &written, nullptr)) {
      CloseIfOpen(running_->input);  // ERROR_BROKEN_PIPE or ERROR_NO_DATA: the child is gone
      return false;
    }
    // A write may take fewer bytes than asked; the remainder goes in the next turn.
    bytes.remove_prefix(written);
  }
  return true;
}

int ChildProcess::Wait() {
  CloseIfOpen(running_->input);
  return running_->Reap();
}

void ChildProcess::Kill() {
  if (running_->waited) return;
  // The exit code 1 given here is what Wait returns afterwards; Reap still waits for the process
  // to end.
  TerminateProcess(running_->process, 1);
  CloseIfOpen(running_->input);
  running_->Reap();
}

std::string ChildProcess::ErrorTail() const { return running_->error.Text(); }

std::string ChildProcess::Output() const { return running_->output.Text(); }
