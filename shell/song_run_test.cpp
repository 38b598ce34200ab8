#include "shell/song_run.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/boxes.h"
#include "shell/generate_session.h"
#include "shell/recording_dialogs.h"
#include "test_support/test_folder.h"

namespace {

constexpr Language kEnglish = Language::kEnglish;
constexpr std::string_view kLabels = "0 5000000 pau\n5000000 10000000 a\n10000000 20000000 i\n";

bool Holds(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// A character folder "chara" and, beside it in parent(), the song "song.lab" and its sound.
class CharacterAndSong : public TempFolder {
 public:
  CharacterAndSong() {
    AddPng("base.png", 40, 30);
    AddPng("mouth_a.png", 1, 1);
    WriteFileBytes(Song(), kLabels);
    WriteFileBytes(At("song.wav"), "RIFF....WAVEfmt ");
  }
  std::string At(std::string_view name) const { return parent() + "/" + std::string(name); }
  std::string Song() const { return At("song.lab"); }
  // Named after the folder's own path, as the program names them (with the system's separator).
  std::string Document() const { return path() + ".lqx"; }
  std::string Page() const { return path() + ".preview.html"; }
};

// Runs the song flow in English and notes each page it opens.
struct SongRun {
  explicit SongRun(bool answer = true) : dialogs(answer) {}

  GenerateResult Run(const std::string& text, const std::string& song) {
    return ExecuteWithSong(
        text, song, dialogs, [this](const std::string& page) { opened.push_back(page); }, kEnglish);
  }

  RecordingDialogs dialogs;
  std::vector<std::string> opened;
};

// The song is read before anything is written: a song that cannot be sung, or an empty box, is
// one error box, and the folder gains nothing.
TEST(ExecuteWithSong, ABadSongOrAnEmptyBoxIsOneErrorAndWritesNothing) {
  const CharacterAndSong work;
  WriteFileBytes(work.At("bad.lab"), "0 10 a\n20 15 i\n");
  const std::set<std::string> before = ListFolder(work.parent());
  const struct {
    std::string text;
    std::string song;
    std::string box;
  } cases[] = {
      {work.path(), work.At("bad.lab"),
       work.At("bad.lab") + ", line 2: the label ends before it starts"},
      {work.path(), work.At("none.lab"), "cannot read " + work.At("none.lab") + ": "},
      {"", work.Song(), "Choose the folder or painting first, then drop the song on the window"},
  };
  for (const auto& c : cases) {
    SongRun run;
    EXPECT_NE(run.Run(c.text, c.song).outcome, GenerateOutcome::kFinished);
    ASSERT_EQ(run.dialogs.messages.size(), 1u) << c.box;
    EXPECT_EQ(run.dialogs.messages[0].icon, MessageIcon::kError);
    EXPECT_TRUE(run.dialogs.messages[0].text.starts_with(c.box)) << run.dialogs.messages[0].text;
    EXPECT_TRUE(run.dialogs.questions.empty());
    EXPECT_TRUE(run.opened.empty());
    EXPECT_EQ(ListFolder(work.parent()), before);
  }
}

TEST(ExecuteWithSong, WritesTheDocumentAndThePageWithTheSongAndOpensIt) {
  const CharacterAndSong work;
  SongRun run;
  GenerateSession session;
  EXPECT_EQ(
      session.ExecuteWithSong(work.path(), work.Song(), run.dialogs,
                              [&run](const std::string& page) { run.opened.push_back(page); }),
      GenerateOutcome::kFinished);
  EXPECT_EQ(session.catalog().SizeText, "40,30") << "the session keeps the catalogue";
  EXPECT_TRUE(run.dialogs.questions.empty());
  EXPECT_EQ(run.opened, std::vector<std::string>{work.Page()});
  ASSERT_EQ(run.dialogs.messages.size(), 1u);
  const ShellMessage& finished = run.dialogs.messages[0];
  EXPECT_TRUE(finished.text.starts_with("＼(^o^)／オワタ")) << finished.text;
  const std::string page = ReadFileBytes(work.Page());
  EXPECT_TRUE(Holds(page, "[0.5,\"a\",\"a\"]")) << "the song's track";
  EXPECT_TRUE(Holds(page, "\"sound\":{\"path\":\"song.wav\"}")) << "the sound by its path";
  EXPECT_FALSE(Holds(page, "\"data:image/png;base64,")) << "pictures are referred to";
  EXPECT_TRUE(ListFolder(work.parent()).contains("chara.lqx"));
}

TEST(ExecuteWithSong, TheFinishedBoxNamesThePageAboveTheWarnings) {
  const CharacterAndSong work;
  SongRun run;
  run.Run(work.path(), work.Song());
  ASSERT_EQ(run.dialogs.messages.size(), 1u);
  const std::string details = run.dialogs.messages[0].details;
  EXPECT_TRUE(details.starts_with("the page with the song: " + work.Page() + "\n\n")) << details;
}

// The page is the program's own output, yet a page there is replaced only on a yes: one question
// names it with the document, and without a document it has one of its own.
TEST(ExecuteWithSong, AnExistingPageIsReplacedOnlyOnAYes) {
  for (const bool with_document : {true, false}) {
    for (const bool answer : {false, true}) {
      const CharacterAndSong work;
      if (with_document) WriteFileBytes(work.Document(), "old document");
      WriteFileBytes(work.Page(), "old page");
      SongRun run(answer);
      run.Run(work.path(), work.Song());
      const std::string where = std::string(with_document ? "with" : "without") +
                                " a document, answered " + (answer ? "yes" : "no");

      ASSERT_EQ(run.dialogs.questions.size(), 1u) << where;
      EXPECT_EQ(run.dialogs.questions[0], WithPageLine(OverwriteQuestion(), work.Page(), kEnglish))
          << where;
      EXPECT_EQ(ReadFileBytes(work.Page()) == "old page", !answer) << where;
      EXPECT_EQ(run.opened.size(), answer ? 1u : 0u) << where;
      EXPECT_EQ(ReadFileBytes(work.Document()) == "old document", with_document && !answer)
          << where;
      // A no to the document's question stops the run; a no to the page's alone keeps the new
      // document and says it is finished.
      EXPECT_EQ(run.dialogs.messages.size(), with_document && !answer ? 0u : 1u) << where;
    }
  }
}

}  // namespace
