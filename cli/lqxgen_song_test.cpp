// lqxgen --song: the real program, run as a child process on timing labels and MIDI files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support/run_program.h"
#include "test_support/test_folder.h"

namespace {

// Songs of other programs, beside the project.
const std::string kSongsCorpus = LQX_SONGS_CORPUS;

ProgramRun Lqxgen(const std::vector<std::string>& args, const std::string& cwd,
                  const char* locale = "C") {
  setenv("LC_ALL", locale, 1);
  unsetenv("LANGUAGE");
  return RunProgram(LQXGEN_PATH, args, cwd);
}

// A full-context label of a real song: 156 labels, each starting where the one before ends, from
// a pau at 0 to a pau ending at 62.4 s. Its phonemes, one a line, are
//   awk '{p=$3; sub(/^[^-]*-/,"",p); sub(/[+].*/,"",p); print $1, p}' FILE
// and `| uniq | wc -l` over them gives 144 changes, counting the first pau: a vowel or N sung
// over two notes ("o" "o") is one mouth shape, 12 times. No two different phonemes of this song
// share a symbol, and it holds no unknown phoneme. The first
// labels: pau 0, n 23800000, e 24400000, N 30450000, n 35800000, e 36200000, N 42200000,
// k 49800000, o 50850000, r 53800000 (100 ns units); the last: e 577500000, pau 598350000.
TEST(LqxgenSongTest, RealLabelGivesItsMouthTrack) {
  const std::string label = kSongsCorpus + "/nitech_jp_song070_f001_010.lab";
  if (!std::filesystem::exists(label)) GTEST_SKIP() << "no songs corpus at " << kSongsCorpus;
  const TempFolder work("work");
  const ProgramRun run = Lqxgen({"--song", label, "--timeline"}, work.path());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
  const std::string first_ten =
      "0.000\t-\n2.380\tn\n2.440\te\n3.045\tN\\\n3.580\tn\n3.620\te\n4.220\tN\\\n"
      "4.980\tk\n5.085\to\n5.380\t4\n";
  EXPECT_EQ(run.out.substr(0, first_ten.size()), first_ten);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 144);
  EXPECT_TRUE(run.out.ends_with("57.750\te\n59.835\t-\n"));

  const ProgramRun lead = Lqxgen({"--song", label, "--timeline", "--lead", "50"}, work.path());
  EXPECT_EQ(lead.exit_status, 0);
  EXPECT_TRUE(lead.out.starts_with("0.000\t-\n2.330\tn\n2.390\te\n"));
  EXPECT_TRUE(std::filesystem::is_empty(work.path()));
}

TEST(LqxgenSongTest, BadLabelsAreNamedByFileAndLine) {
  const TempFolder work("work");
  const struct {
    const char* file;
    std::string content;
    std::string english;
  } cases[] = {
      {"empty.lab", "", "empty.lab holds no timing labels"},
      {"picture.lab", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       "picture.lab is not a text file of timing labels (a NUL byte on line 3)"},
      {"short.lab", "0 10 a\n10 i\n", "short.lab, line 2: not a timing label (start end phoneme)"},
      {"backwards.lab", "0 10 a\n20 15 i\n",
       "backwards.lab, line 2: the label ends before it starts"},
      {"overlap.lab", "0 10 a\r\n\r\n5 15 i\r\n",
       "overlap.lab, line 3: the label starts before the previous one ends"},
  };
  for (const auto& c : cases) {
    WriteFileBytes(work.File(c.file), c.content);
    const ProgramRun run = Lqxgen({"--song", c.file, "--timeline"}, work.path());
    EXPECT_EQ(run.exit_status, 1) << c.file;
    EXPECT_EQ(run.out, "") << c.file;
    EXPECT_EQ(run.err, "lqxgen: " + c.english + "\n");
  }
  const ProgramRun missing = Lqxgen({"--song", "none.lab", "--timeline"}, work.path());
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_TRUE(missing.err.starts_with("lqxgen: cannot read none.lab: ")) << missing.err;
}

TEST(LqxgenSongTest, UnknownPhonemesAreWarnedOnceAndShownClosed) {
  const TempFolder work("work");
  WriteFileBytes(work.File("song.lab"), "0 0.5 a\n0.5 1.0 xx\n1.0 1.5 a\n1.5 2.0 xx\n2.0 2.5 q\n");
  const ProgramRun run = Lqxgen({"--song", "song.lab", "--timeline"}, work.path());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, "0.000\ta\n0.500\t-\n1.000\ta\n1.500\t-\n");
  EXPECT_EQ(run.err,
            "lqxgen: warning: song.lab: phonemes without a mouth shape, shown as a closed mouth: "
            "xx q\n");
}

// A real UTAU score in Shift_JIS: ど れ み ふぁ そ ら し ど, 480 ticks each at 120 BPM, so each
// vowel lands on a half second and each consonant comes 60 ms before it; the first ど has no time
// before the song's start for its d. The mouth closes when the last note ends at 4 s.
TEST(LqxgenSongTest, RealUtauScoreIsSungOnTheBeat) {
  const std::string score = kSongsCorpus + "/utau-mode2.ust";
  if (!std::filesystem::exists(score)) GTEST_SKIP() << "no songs corpus at " << kSongsCorpus;
  const TempFolder work("work");
  const ProgramRun run = Lqxgen({"--song", score, "--timeline"}, work.path());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "0.000\to\n"                        // ど
            "0.440\t4\n0.500\te\n"              // れ
            "0.940\tm'\n1.000\ti\n"             // み
            "1.440\tp\\\n1.500\ta\n"            // ふぁ
            "1.940\ts\n2.000\to\n"              // そ
            "2.440\t4\n2.500\ta\n"              // ら
            "2.940\tS\n3.000\ti\n"              // し
            "3.440\td\n3.500\to\n4.000\t-\n");  // ど
}

TEST(LqxgenSongTest, UtauScoresSayTheirProblemsAndWarnings) {
  const TempFolder work("work");
  WriteFileBytes(work.File("picture.ust"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  WriteFileBytes(work.File("rests.ust"), "[#0000]\r\nLength=480\r\nLyric=R\r\n");
  WriteFileBytes(work.File("fast.ust"),
                 "[#SETTING]\r\nTempo=500000\r\n[#0000]\r\nLength=480\r\nLyric=\x82\xA0\r\n");
  const ProgramRun picture = Lqxgen({"--song", "picture.ust", "--timeline"}, work.path());
  EXPECT_EQ(picture.exit_status, 1);
  EXPECT_EQ(picture.err,
            "lqxgen: picture.ust is not a text file of an UTAU score (a NUL byte on line 3)\n");
  const ProgramRun rests = Lqxgen({"--song", "rests.ust", "--timeline"}, work.path());
  EXPECT_EQ(rests.exit_status, 1);
  EXPECT_EQ(rests.err, "lqxgen: rests.ust holds no sung note, only rests\n");
  const ProgramRun fast = Lqxgen({"--song", "fast.ust", "--timeline"}, work.path());
  EXPECT_EQ(fast.exit_status, 0);
  EXPECT_EQ(fast.out, "0.000\ta\n0.500\t-\n");
  EXPECT_EQ(fast.err,
            "lqxgen: warning: fast.ust, line 2: a tempo of 500000 is no song's (10 to 1000 BPM); "
            "120 BPM is used\n");
}

// A real MIDI file whose lyrics stand in text events of another program's own format, not in
// lyric events: it is refused, and says what it lacks.
TEST(LqxgenSongTest, MidiWithoutLyricEventsIsRefused) {
  const std::string midi = kSongsCorpus + "/vocaloid-style.mid";
  if (!std::filesystem::exists(midi)) GTEST_SKIP() << "no songs corpus at " << kSongsCorpus;
  const TempFolder work("work");
  const ProgramRun run = Lqxgen({"--song", midi, "--timeline"}, work.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "lqxgen: " + midi + " holds no lyrics: this program sings lyric events (FF 05)\n");
}

}  // namespace
