// Child processes on POSIX systems: posix_spawn with pipes that only the child's standard streams
// hold. A write to a program that has ended fails with EPIPE instead of stopping this process:
// SIGPIPE is blocked on the writing thread for the write and a signal it raised is taken back.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <thread>

#include "base/file_error.h"
#include "base/system_reason.h"
#include "clip/child_process.h"
#include "clip/stream_tail.h"

extern char** environ;

namespace {

void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Reads fd to its end into tail, then closes it.
void Drain(int fd, StreamTail* tail) {
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (tail != nullptr) tail->Add(std::string_view(buffer.data(), static_cast<size_t>(got)));
  }
  close(fd);
}

// The pipe's two ends, closed on exec: the child gets its end by dup2, which clears that flag.
std::array<int, 2> MakePipe() {
  std::array<int, 2> ends{-1, -1};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) ends = {-1, -1};
  return ends;
}

// Blocks SIGPIPE on this thread while it lives; a SIGPIPE raised meanwhile by a write of this
// thread is taken back before it is unblocked, unless one was pending already.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_only_);
    sigaddset(&pipe_only_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_only_, &old_);
  }
  ~SigpipeHeld() {
    if (raised_ && !was_pending_) {
      const timespec no_wait{0, 0};
      while (sigtimedwait(&pipe_only_, nullptr, &no_wait) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

  void Raised() { raised_ = true; }

 private:
  sigset_t pipe_only_{};
  sigset_t old_{};
  bool was_pending_ = false;
  bool raised_ = false;
};

}  // namespace

struct ChildProcess::Running {
  pid_t pid = -1;
  int input = -1;
  bool waited = false;
  int exit_code = -1;
  StreamTail error{kErrorTailBytes};
  StreamTail output{kOutputBytes};
  std::thread error_reader;
  std::thread output_reader;

  int Reap() {
    if (waited) return exit_code;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (error_reader.joinable()) error_reader.join();
    if (output_reader.joinable()) output_reader.join();
    waited = true;
    exit_code = WIFEXITED(status)     ? WEXITSTATUS(status)
                : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                      : -1;
    return exit_code;
  }
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           bool keep_output)
    : running_(std::make_unique<Running>()) {
  std::array<int, 2> input = MakePipe();
  std::array<int, 2> error = MakePipe();
  std::array<int, 2> output = keep_output ? MakePipe() : std::array<int, 2>{-1, -1};
  const int null_output = keep_output ? -1 : open("/dev/null", O_WRONLY | O_CLOEXEC);
  const auto close_all = [&] {
    for (int* fd : {&input[0], &input[1], &error[0], &error[1], &output[0], &output[1]}) {
      CloseIfOpen(*fd);
    }
    if (null_output >= 0) close(null_output);
  };
  const int made_error = errno;
  if (input[0] < 0 || error[0] < 0 || (keep_output ? output[0] < 0 : null_output < 0)) {
    close_all();
    throw FileError(program, SystemReason(made_error));
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, keep_output ? output[1] : null_output, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, error[1], STDERR_FILENO);
  // The child starts with no signal blocked and SIGPIPE at its default, whatever this process
  // does with them.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t pipe_only;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &pipe_only);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const int spawned =
      posix_spawn(&running_->pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    close_all();
    throw FileError(program, SystemReason(spawned));
  }
  // Only the child holds its ends now, so that the readers see the end of its streams.
  CloseIfOpen(input[0]);
  CloseIfOpen(error[1]);
  CloseIfOpen(output[1]);
  if (null_output >= 0) close(null_output);
  running_->input = input[1];
  running_->error_reader = std::thread(Drain, error[0], &running_->error);
  if (keep_output) running_->output_reader = std::thread(Drain, output[0], &running_->output);
}

ChildProcess::~ChildProcess() {
  if (running_ && !running_->waited) Kill();
}

bool ChildProcess::Write(std::string_view bytes) {
  if (running_->input < 0) return false;
  SigpipeHeld held;
  while (!bytes.empty()) {
    const ssize_t written = write(running_->input, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) held.Raised();
      CloseIfOpen(running_->input);
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

int ChildProcess::Wait() {
  CloseIfOpen(running_->input);
  return running_->Reap();
}

void ChildProcess::Kill() {
  if (running_->waited) return;
  kill(running_->pid, SIGKILL);
  CloseIfOpen(running_->input);
  running_->Reap();
}

std::string ChildProcess::ErrorTail() const { return running_->error.Text(); }

std::string ChildProcess::Output() const { return running_->output.Text(); }
