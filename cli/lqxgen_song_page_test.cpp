// lqxgen --song SONG TARGET: the real program writes the target's document and a preview page
// that sings the song to its sound.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support/run_program.h"
#include "test_support/test_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kSampleFolder = std::string(LQX_EXAMPLES_DIR) + "/sample";
const std::string kSampleDocument = std::string(LQX_EXAMPLES_DIR) + "/sample.lqx.expected";
constexpr std::string_view kLabels = "0 5000000 pau\n5000000 10000000 a\n10000000 20000000 i\n";
constexpr std::string_view kSound = "RIFF....WAVEfmt ";  // the page loads it; lqxgen only copies

ProgramRun Lqxgen(const std::vector<std::string>& args, const std::string& cwd) {
  setenv("LC_ALL", "C", 1);
  unsetenv("LANGUAGE");
  return RunProgram(LQXGEN_PATH, args, cwd);
}

// The sample character beside a song "song.lab", in a fresh folder (parent()).
class SongAndSample : public TempFolder {
 public:
  SongAndSample() : TempFolder("sample") {
    fs::copy(kSampleFolder, path(), fs::copy_options::recursive);
    WriteFileBytes(parent() + "/song.lab", kLabels);
  }
  std::string At(std::string_view name) const { return parent() + "/" + std::string(name); }
  std::string Page() const { return ReadFileBytes(At("sample.preview.html")); }
};

bool Holds(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// The song is read, and its sound, before anything is written: a song or a sound that cannot be
// used is one line, and neither the document nor its page appears.
TEST(LqxgenSongPageTest, AnUnusableSongWritesNothing) {
  const SongAndSample work;
  WriteFileBytes(work.At("bad.lab"), "0 10 a\n20 15 i\n");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--song", "bad.lab", "sample"},
       "lqxgen: bad.lab, line 2: the label ends before it starts\n"},
      {{"--song", "none.lab", "sample"}, "lqxgen: cannot read none.lab: "},
      {{"--song", "song.lab", "--audio", "none.wav", "sample"}, "lqxgen: cannot read none.wav: "},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Lqxgen(c.args, work.parent());
    EXPECT_EQ(run.exit_status, 1) << c.err;
    EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(ListFolder(work.parent()), (std::set<std::string>{"bad.lab", "sample", "song.lab"}));
  }
}

// The sound beside the song, by the song's name and the first ending found, is referred to by
// its path from the page; the lead moves the page's changes; a document given stays as it is.
TEST(LqxgenSongPageTest, TheSoundBesideTheSongIsReferredTo) {
  const SongAndSample work;
  WriteFileBytes(work.At("song.ogg"), "OggS");
  WriteFileBytes(work.At("song.wav"), kSound);
  const ProgramRun run = Lqxgen({"--song", "song.lab", "--lead", "100", "sample"}, work.parent());
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFileBytes(work.At("sample.lqx")), ReadFileBytes(kSampleDocument));
  EXPECT_TRUE(Holds(work.Page(),
                    "{\"changes\":[[0,\"-\",\"pau\"],[0.4,\"a\",\"a\"],[0.9,\"i\",\"i\"],"
                    "[1.9,\"-\",\"\"]],\"lyrics\":[],\"sound\":{\"path\":\"song.wav\"}}"))
      << "the song block";

  // Given the document: only the page is written, and only with --force over the last one.
  WriteFileBytes(work.At("sample.lqx"), "<SingerConfig/>");
  const ProgramRun again = Lqxgen({"--song", "song.lab", "sample.lqx"}, work.parent());
  EXPECT_EQ(again.exit_status, 1);
  EXPECT_EQ(again.err, "lqxgen: sample.preview.html exists (use --force to replace it)\n");
  const ProgramRun forced = Lqxgen({"-f", "--song", "song.lab", "sample.lqx"}, work.parent());
  EXPECT_EQ(forced.exit_status, 0) << forced.err;
  EXPECT_EQ(ReadFileBytes(work.At("sample.lqx")), "<SingerConfig/>");
  EXPECT_TRUE(Holds(work.Page(), "\"lqx-document\">\"\\u003cSingerConfig/>\""));
  EXPECT_TRUE(Holds(work.Page(), "[0.5,\"a\",\"a\"]"));
}

// A page loads nothing from outside its folder: a sound there goes into the page, with a warning
// (none under --quiet); with --embed every sound goes in, without one.
TEST(LqxgenSongPageTest, ASoundOutsideThePagesFolderIsEmbedded) {
  const SongAndSample work;
  const TempFolder elsewhere("sounds");
  const std::string sound = elsewhere.File("take 1.WAV");
  WriteFileBytes(sound, kSound);
  const std::string data =
      "\"sound\":{\"data\":\"data:audio/wav;base64,UklGRi4uLi5XQVZFZm10IA==\"}";
  const ProgramRun run = Lqxgen({"--song", "song.lab", "--audio", sound, "sample"}, work.parent());
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "lqxgen: warning: sample.preview.html: " + sound +
                         ": outside the page's folder, so the sound is embedded in the page\n");
  EXPECT_TRUE(Holds(work.Page(), data));

  WriteFileBytes(work.At("song.wav"), kSound);
  const ProgramRun embed = Lqxgen({"-f", "--song", "song.lab", "--embed", "sample"}, work.parent());
  EXPECT_EQ(embed.exit_status, 0) << embed.err;
  EXPECT_EQ(embed.err, "");
  EXPECT_TRUE(Holds(work.Page(), data));
  EXPECT_TRUE(Holds(work.Page(), "\"data\":[[0,\"data:image/png;base64,"));
}

}  // namespace
