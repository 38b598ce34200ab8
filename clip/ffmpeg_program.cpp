/*
 * Finds the ffmpeg and ffprobe programs on disk and measures how long a sound lasts. FindVideoTool
 * reads the running program's folder and the PATH, then FindVideoToolIn tries, on Windows only,
 * the tool's file beside the program, and then each PATH folder in order, returning the first path
 * IsRunnableFile accepts. SoundDuration first reads a WAV header and falls back to running ffprobe
 * only when that fails. ParseSeconds turns ffprobe's first output line into seconds. Any failure
 * on that path gives nullopt rather than an error.
 */
#include "clip/ffmpeg_program.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "base/file_error.h"
#include "base/platform_path.h"
#include "clip/child_process.h"
#include "clip/wave_duration.h"

#ifdef _WIN32
#include <windows.h>

#include "base/windows_text.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Pairs each tool with its file name on this platform; both tables hold one entry per VideoTool
// value.
struct ToolName {
  VideoTool tool;
  const char* file;
};

#ifdef _WIN32
constexpr ToolName kToolNames[] = {{VideoTool::kFfmpeg, "ffmpeg.exe"},
                                   {VideoTool::kFfprobe, "ffprobe.exe"}};
constexpr char kPathSeparator = ';';
#else
constexpr ToolName kToolNames[] = {{VideoTool::kFfmpeg, "ffmpeg"},
                                   {VideoTool::kFfprobe, "ffprobe"}};
constexpr char kPathSeparator = ':';
#endif

// Looks the tool up in kToolNames; a value with no entry falls back to the first entry, ffmpeg's
// name.
const char* FileName(VideoTool tool) {
  for (const ToolName& name : kToolNames) {
    if (name.tool == tool) return name.file;
  }
  return kToolNames[0].file;
}

// On Windows any existing entry that is not a folder counts; elsewhere it must be a regular file
// this process may execute, so a folder named ffmpeg or a file without execute permission is
// passed over.
bool IsRunnableFile(const std::string& path) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
#else
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
#endif
}

std::string PathVariable() {
#ifdef _WIN32
  // A first call with no buffer returns the size needed including the terminating null; zero means
  // PATH is unset, which gives an empty search path.
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  // The second call returns the characters copied without the null, so the resize trims the
  // trailing null.
  value.resize(GetEnvironmentVariableW(L"PATH", value.data(), size));
  return WideToUtf8(value);
#else
  const char* value = std::getenv("PATH");
  return value == nullptr ? std::string() : std::string(value);
#endif
}

// The first line of ffprobe's answer as a number of seconds.
std::optional<double> ParseSeconds(std::string_view text) {
  // Only the text before the first line break is read, so a CR LF after ffprobe's number does not
  // count as trailing text.
  const size_t end = text.find_first_of("\r\n");
  if (end != std::string_view::npos) text = text.substr(0, end);
  double seconds = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole line must be a number, so text such as "N/A" fails; !(seconds >= 0) rejects NaN as
  // well as negative values.
  if (error != std::errc() || rest != text.data() + text.size() || !(seconds >= 0)) {
    return std::nullopt;
  }
  return seconds;
}

// The folder of the running program's file, where a user puts ffmpeg.exe beside lqxgen.exe;
// empty where the PATH alone is searched.
std::string RunningProgramFolder() {
#ifdef _WIN32
  // 32768 wide characters covers the longest Windows path, and the string is then cut to the
  // length GetModuleFileNameW reports.
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  // Either separator ends the folder; with neither, the folder is empty and only the PATH is
  // searched.
  const size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::string() : WideToUtf8(path.substr(0, separator));
#else
  return {};
#endif
}

}  // namespace

std::optional<std::string> FindVideoToolIn(VideoTool tool, const std::string& program_folder,
                                           const std::string& search_path) {
  const std::string name = FileName(tool);
#ifdef _WIN32
  if (!program_folder.empty()) {
    const std::string beside = JoinFolderEntry(program_folder, name);
    if (IsRunnableFile(beside)) return beside;
  }
#else
  (void)program_folder;
#endif
  // The loop runs while start <= size, so a trailing separator yields one last empty entry: "a:"
  // gives "a" and then "".
  size_t start = 0;
  while (start <= search_path.size()) {
    size_t end = search_path.find(kPathSeparator, start);
    if (end == std::string::npos) end = search_path.size();
    std::string folder = search_path.substr(start, end - start);
#ifdef _WIN32
    // Windows takes a folder of the PATH in quotes too.
    if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"') {
      folder = folder.substr(1, folder.size() - 2);
    }
#endif
    // An empty entry would name the current folder, so skipping it keeps a tool lying in the
    // working folder from being run.
    if (!folder.empty()) {
      const std::string candidate = JoinFolderEntry(folder, name);
      if (IsRunnableFile(candidate)) return candidate;
    }
    // After the last entry, end equals size, so start becomes size + 1 and the loop stops.
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> FindVideoTool(VideoTool tool, const std::string& program_folder) {
  // The PATH is read afresh on each call.
  return FindVideoToolIn(tool, program_folder.empty() ? RunningProgramFolder() : program_folder,
                         PathVariable());
}

MadeText FfmpegMissingReason() {
#ifdef _WIN32
  return MadeText(
      "a video needs the ffmpeg program: put ffmpeg.exe beside lqxgen.exe or in a folder of the "
      "PATH (an .apng clip needs nothing)");
#else
  return MadeText(
      "a video needs the ffmpeg program, which is not installed (on Debian: apt install ffmpeg; "
      "an .apng clip needs nothing)");
#endif
}

std::optional<double> SoundDuration(const std::string& sound_path,
                                    const std::optional<std::string>& ffprobe) {
  if (const std::optional<double> seconds = WaveDuration(sound_path)) return seconds;
  if (!ffprobe) return std::nullopt;
  try {
    // The "file:" prefix makes ffprobe read the name as a file even when it looks like a protocol
    // or "-"; the format options print the bare duration only.
    ChildProcess probe(
        *ffprobe,
        {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", "file:" + sound_path},
        true);
    // A nonzero exit means ffprobe could not read the file, so no duration is given.
    if (probe.Wait() != 0) return std::nullopt;
    return ParseSeconds(probe.Output());
  } catch (const FileError&) {
    return std::nullopt;
  }
}
