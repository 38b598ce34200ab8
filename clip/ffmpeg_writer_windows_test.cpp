// The video writer and the child process on Windows, against stand_in_ffmpeg.exe, which records
// its arguments and input beside itself (see stand_in_ffmpeg_main.cpp).
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "base/windows_text.h"
#include "clip/child_process.h"
#include "clip/ffmpeg_program.h"
#include "clip/ffmpeg_writer.h"
#include "test_support/test_folder.h"

namespace {

// The stand-in, copied as ffmpeg.exe into folder, as it would lie beside lqxgen.exe.
std::string PlaceStandIn(const TempFolder& folder) {
  // GetModuleFileNameW fills a buffer with room for 32768 wide characters with the running test's
  // own path, and the string is cut to the length it returns; the folder is then everything up to
  // and including the last slash or backslash.
  std::wstring test(32768, L'\0');
  test.resize(GetModuleFileNameW(nullptr, test.data(), static_cast<DWORD>(test.size())));
  const std::wstring stand_in =
      test.substr(0, test.find_last_of(L"\\/") + 1) + L"stand_in_ffmpeg.exe";
  std::string ffmpeg = folder.File("ffmpeg.exe");
  std::filesystem::copy_file(stand_in, FileSystemPath(ffmpeg));
  return ffmpeg;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Both folders hold an ffmpeg.exe under names with spaces and Japanese letters. The one in the
// program's folder must win, a quoted PATH entry must be found when no program folder is given,
// and ffprobe, which neither folder holds, must give nullopt.
TEST(WindowsFfmpegTest, FfmpegBesideTheProgramComesBeforeThePath) {
  const TempFolder program("プログラム 1");
  const TempFolder on_path("パス");
  const std::string beside = PlaceStandIn(program);
  const std::string elsewhere = PlaceStandIn(on_path);
  EXPECT_EQ(FindVideoToolIn(VideoTool::kFfmpeg, program.path(), on_path.path()), beside);
  // A folder of the PATH may stand in quotes.
  EXPECT_EQ(FindVideoToolIn(VideoTool::kFfmpeg, "", "C:\\nothing;\"" + on_path.path() + "\";"),
            elsewhere);
  EXPECT_EQ(FindVideoToolIn(VideoTool::kFfprobe, program.path(), on_path.path()), std::nullopt);
}

// Each argument reaches the program's C runtime as it was given, however it is quoted.
TEST(WindowsFfmpegTest, ArgumentsAndInputReachTheProgramUnchanged) {
  const TempFolder tools("道具 箱");
  const std::string program = PlaceStandIn(tools);
  // An empty argument, spaces, embedded quotes, a trailing backslash, backslashes before a quote,
  // a leading double backslash, Japanese text and a lone dash each need different quoting on a
  // Windows command line; comparing line by line checks that each one comes back whole.
  const std::vector<std::string> arguments{
      "", "a b", "say \"hi\"", "C:\\my dir\\", "a\\\\\"b", "\\\\server\\share", "日本語 の 名前",
      "-"};
  std::string input(200000, '\0');
  for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>(i * 7);
  ChildProcess child(program, arguments);
  EXPECT_TRUE(child.Write(input));
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(Lines(ReadFileBytes(tools.File("arguments.txt"))), arguments);
  EXPECT_EQ(ReadFileBytes(tools.File("input.bin")), input);
}

TEST(WindowsFfmpegTest, WritesAVideoUnderAJapaneseNameOrNothing) {
  const TempFolder tools("道具");
  const TempFolder folder("クリップ 集");
  const std::string ffmpeg = PlaceStandIn(tools);
  const std::string output = folder.File("歌う キャラ.mp4");
  const std::string sound = folder.File("歌 1.wav");
  RgbaImage picture{3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
  {
    FfmpegWriter writer(ffmpeg, output, {3, 1, 30, false}, sound);
    writer.AddFrame(picture, 2);
    writer.Finish();
  }
  const std::string frame = "\1\2\3\4\5\6\7\10\11\12\13\14\11\12\13\14";
  EXPECT_EQ(ReadFileBytes(tools.File("input.bin")), frame + frame + frame + frame);
  const std::vector<std::string> arguments = Lines(ReadFileBytes(tools.File("arguments.txt")));
  ASSERT_GE(arguments.size(), 2u);
  EXPECT_EQ(arguments[17], "file:" + sound);
  EXPECT_TRUE(arguments.back().starts_with("file:" + folder.File(".歌う キャラ.mp4.")))
      << arguments.back();
  EXPECT_EQ(ReadFileBytes(output), "video");
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"歌う キャラ.mp4"});

  tools.AddFile("exit-code.txt", "2");
  try {
    FfmpegWriter writer(ffmpeg, folder.File("二つ目.webm"), {3, 1, 30, true}, std::nullopt);
    writer.AddFrame(picture, 1);
    writer.Finish();
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), folder.File("二つ目.webm"));
    EXPECT_EQ(error.reason(), "ffmpeg: stand-in ffmpeg fails on purpose");
  }
  EXPECT_EQ(ListFolder(folder.path()), std::set<std::string>{"歌う キャラ.mp4"});
}

}  // namespace
