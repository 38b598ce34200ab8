/*
 * Tests the generate command end to end on temporary folders. Each test lays out a character and
 * runs ExecuteGenerate or a GenerateSession with recording dialogs. It then checks the outcome,
 * the questions asked, the boxes shown and the document file beside the folder. Box texts are
 * pinned word for word, so rewording a box means changing these expectations. Tests that move the
 * working folder put it back through WorkingDirectory.
 */
#include "shell/generate_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "shell/generate_session.h"
#include "shell/recording_dialogs.h"
#include "test_support/test_folder.h"

// Readable failure output; found by gtest through the types' namespace.
void PrintTo(const ShellMessage& message, std::ostream* out) {
  *out << "[" << message.caption << "] " << message.text << " (icon "
       << static_cast<int>(message.icon) << ")";
}
void PrintTo(const ShellQuestion& question, std::ostream* out) {
  *out << "[" << question.caption << "] " << question.text << " " << question.yes_button << "/"
       << question.no_button;
}

namespace {

// Lays out a character that scans but still warns. The base is 40x30 while the eye pictures and
// the only mouth shape, a, are 1x1. A run on it therefore finishes with the missing-mouths and
// size warnings that ExpectFinishedBoxWithWarnings looks for.
void AddCharacter(const TempFolder& folder) {
  folder.AddPng("base.png", 40, 30);
  folder.AddPng("eye_open.png", 1, 1);
  folder.AddPng("eye_thin.png", 1, 1);
  folder.AddPng("eye_close.png", 1, 1);
  folder.AddPng("mouth_a.png", 1, 1);
}

// Goes through std::filesystem, so a folder at the path counts here too, unlike
// DocumentFileExists.
bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// The finished box keeps its text and says below it that there are warnings; the character's
// warnings are in its details, a paragraph each.
void ExpectFinishedBoxWithWarnings(const std::vector<ShellMessage>& messages) {
  ASSERT_EQ(messages.size(), 1u);
  const ShellMessage& box = messages[0];
  EXPECT_EQ(box.caption, "");
  EXPECT_EQ(box.icon, MessageIcon::kNone);
  // rfind from position 0 checks that the text starts with the finished line followed by a
  // newline, so something, the count line, comes after it.
  EXPECT_EQ(box.text.rfind("＼(^o^)／オワタ\n", 0), 0u) << box.text;
  EXPECT_GT(box.text.size(), std::string("＼(^o^)／オワタ\n").size()) << "no count line";
  EXPECT_NE(box.details.find("missing mouth shapes: i, u, e, o, xo, nn"), std::string::npos)
      << box.details;
  // The blank line before the size warning shows that each warning starts a paragraph of its own.
  EXPECT_NE(box.details.find("\n\neye_open.png is 1x1, the base image base.png is 40x30"),
            std::string::npos)
      << box.details;
}

// Pins the exact words of the boxes that need no folder. The button labels carry & mnemonics for Y
// and N.
TEST(GenerateTexts, AreTheWordsTheUserSees) {
  EXPECT_EQ(OverwriteQuestion(), (ShellQuestion{"確認", "リップシンクイメージを上書きしますか？",
                                                "はい(&Y)", "いいえ(&N)"}));
  EXPECT_EQ(NotFoundMessage(), (ShellMessage{"LQXGenerator", "リップシンクイメージが見付かりません",
                                             MessageIcon::kNone, ""}));
  EXPECT_EQ(FinishedMessage(), (ShellMessage{"", "＼(^o^)／オワタ", MessageIcon::kNone, ""}));
  EXPECT_EQ(
      SaveFailedMessage("/x/chara.lqx", "Is a directory"),
      (ShellMessage{"LQXGenerator",
                    "リップシンクイメージを保存できませんでした\n/x/chara.lqx\nIs a directory",
                    MessageIcon::kError, ""}));
  EXPECT_EQ(
      ReadFailedMessage("/x/chara/base.png", "not a PNG file"),
      (ShellMessage{"LQXGenerator",
                    "リップシンクイメージを読み込めませんでした\n/x/chara/base.png\nnot a PNG file",
                    MessageIcon::kError, ""}));
  EXPECT_EQ(UnexpectedErrorMessage("out of memory"),
            (ShellMessage{"LQXGenerator", "out of memory", MessageIcon::kError, ""}));
}

// A first run on a fresh folder asks nothing, because no document exists yet. The document is the
// folder path plus .lqx, and the catalogue takes its size text from the 40x30 base.
TEST(ExecuteGenerate, WritesTheDocumentBesideTheFolderAndSaysFinished) {
  const TempFolder folder;
  AddCharacter(folder);
  RecordingDialogs dialogs;

  const GenerateResult result = ExecuteGenerate(folder.path(), dialogs);

  EXPECT_EQ(result.outcome, GenerateOutcome::kFinished);
  EXPECT_TRUE(dialogs.questions.empty());
  ExpectFinishedBoxWithWarnings(dialogs.messages);
  EXPECT_TRUE(Exists(folder.path() + ".lqx"));
  ASSERT_TRUE(result.catalog);
  EXPECT_EQ(result.catalog->Title, "chara");
  EXPECT_EQ(result.catalog->SizeText, "40,30");
}

// A path pasted from Explorer's "Copy as path" comes in double quotes; the folder is found.
TEST(ExecuteGenerate, TakesThePastedPathOutOfItsQuotes) {
  const TempFolder folder;
  AddCharacter(folder);
  RecordingDialogs dialogs;

  // Wraps the path in double quotes as a paste would. The run must still find the folder and write
  // the document without the quotes.
  const GenerateResult result = ExecuteGenerate("\"" + folder.path() + "\"", dialogs);

  EXPECT_EQ(result.outcome, GenerateOutcome::kFinished);
  ExpectFinishedBoxWithWarnings(dialogs.messages);
  EXPECT_EQ(result.document_path, folder.path() + ".lqx");
  EXPECT_TRUE(Exists(folder.path() + ".lqx"));
}

// RecordingDialogs(false) answers no, and the run stops before scanning. No catalogue comes back,
// and the old bytes stay in place.
TEST(ExecuteGenerate, OverwriteAnsweredNoLeavesEverythingAlone) {
  const TempFolder folder;
  AddCharacter(folder);
  WriteFileBytes(folder.path() + ".lqx", "old");
  RecordingDialogs dialogs(false);

  const GenerateResult result = ExecuteGenerate(folder.path(), dialogs);

  EXPECT_EQ(result.outcome, GenerateOutcome::kCancelled);
  EXPECT_EQ(dialogs.questions, std::vector<ShellQuestion>{OverwriteQuestion()});
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(result.catalog) << "the folder was scanned";
  EXPECT_EQ(ReadFileBytes(folder.path() + ".lqx"), "old");
}

TEST(ExecuteGenerate, OverwriteAnsweredYesReplacesTheDocument) {
  const TempFolder folder;
  AddCharacter(folder);
  WriteFileBytes(folder.path() + ".lqx", "old");
  RecordingDialogs dialogs(true);

  EXPECT_EQ(ExecuteGenerate(folder.path(), dialogs).outcome, GenerateOutcome::kFinished);

  EXPECT_EQ(dialogs.questions.size(), 1u);
  ExpectFinishedBoxWithWarnings(dialogs.messages);
  EXPECT_NE(ReadFileBytes(folder.path() + ".lqx"), "old");
}

// The first run writes the document, so the second one finds it and asks exactly once.
TEST(ExecuteGenerate, SecondRunOnTheSameFolderAsks) {
  const TempFolder folder;
  AddCharacter(folder);
  RecordingDialogs dialogs(true);

  ExecuteGenerate(folder.path(), dialogs);
  EXPECT_TRUE(dialogs.questions.empty());
  ExecuteGenerate(folder.path(), dialogs);
  EXPECT_EQ(dialogs.questions.size(), 1u);
}

// Restores the working directory that a test changed.
class WorkingDirectory {
 public:
  // Saves the current folder before switching, so the destructor restores it even when an ASSERT
  // ends the test early.
  explicit WorkingDirectory(const std::string& path) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

TEST(ExecuteGenerate, NothingToFindShowsNotFoundAndWritesNothing) {
  const TempFolder folder;
  folder.AddFile("notes.txt", "no pictures here");
  // The working folder gets an old .lqx, so the last check can show that the run with an empty
  // text writes nothing there.
  const TempFolder empty_text_place;
  WriteFileBytes(empty_text_place.path() + "/.lqx", "old");
  const WorkingDirectory in_place(empty_text_place.path());

  // Three texts that find nothing: an empty one, a folder holding no pictures, and a path that
  // does not exist.
  for (const std::string& folder_text :
       {std::string(), folder.path(), folder.path() + "-missing"}) {
    SCOPED_TRACE("folder text \"" + folder_text + "\"");
    RecordingDialogs dialogs;

    const GenerateResult result = ExecuteGenerate(folder_text, dialogs);

    EXPECT_EQ(result.outcome, GenerateOutcome::kNotFound);
    EXPECT_TRUE(dialogs.questions.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The whole box must equal what NotFoundMessage builds from WhyNoPictures. Its second line
    // therefore follows the same diagnosis the run made.
    EXPECT_EQ(dialogs.messages[0],
              NotFoundMessage(folder_text, WhyNoPictures(folder_text), UserLanguage()));
    EXPECT_EQ(dialogs.messages[0].text.rfind("リップシンクイメージが見付かりません\n", 0), 0u);
    EXPECT_FALSE(result.catalog) << "a window would lose the catalogue it keeps";
    if (!folder_text.empty()) {
      EXPECT_FALSE(Exists(folder_text + ".lqx"));
    }
  }
  EXPECT_EQ(ReadFileBytes(".lqx"), "old");
}

// A folder at the document path is not a document to overwrite, so no question is asked. Writing
// over it must fail as a save failure that names the path and gives a reason.
TEST(ExecuteGenerate, FolderAtTheDocumentPathIsASaveFailureNotFinished) {
  const TempFolder folder;
  AddCharacter(folder);
  const std::string document_path = folder.path() + ".lqx";
  std::filesystem::create_directory(document_path);
  RecordingDialogs dialogs;

  EXPECT_EQ(ExecuteGenerate(folder.path(), dialogs).outcome, GenerateOutcome::kSaveFailed);

  EXPECT_TRUE(dialogs.questions.empty()) << "a folder is no document to overwrite";
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const ShellMessage& shown = dialogs.messages[0];
  EXPECT_EQ(shown.caption, "LQXGenerator");
  EXPECT_EQ(shown.icon, MessageIcon::kError);
  const std::string headline =
      "リップシンクイメージを保存できませんでした\n" + document_path + "\n";
  EXPECT_EQ(shown.text.substr(0, headline.size()), headline);
  EXPECT_GT(shown.text.size(), headline.size()) << "the reason is missing";
  EXPECT_TRUE(std::filesystem::is_directory(document_path));
}

TEST(ExecuteGenerate, UnreadableBaseImageShowsReadErrorAndWritesNothing) {
  const TempFolder folder;
  AddCharacter(folder);
  // Overwriting base.png with text keeps a name that looks like a picture but a content that
  // cannot be read. The scan fails on it before anything is written.
  folder.AddFile("base.png", "not a picture");
  RecordingDialogs dialogs;

  EXPECT_EQ(ExecuteGenerate(folder.path(), dialogs).outcome, GenerateOutcome::kReadFailed);

  ASSERT_EQ(dialogs.messages.size(), 1u);
  const ShellMessage& shown = dialogs.messages[0];
  EXPECT_EQ(shown.caption, "LQXGenerator");
  EXPECT_EQ(shown.icon, MessageIcon::kError);
  const std::string headline =
      "リップシンクイメージを読み込めませんでした\n" + folder.File("base.png") + "\n";
  EXPECT_EQ(shown.text.substr(0, headline.size()), headline);
  EXPECT_GT(shown.text.size(), headline.size()) << "the reason is missing";
  EXPECT_FALSE(Exists(folder.path() + ".lqx"));
}

// A Japanese user reads the warnings and the reasons in Japanese, in every piece.
TEST(ExecuteGenerate, SpeaksTheUsersLanguageInWarningsAndReasons) {
  const TempFolder folder;
  AddCharacter(folder);
  RecordingDialogs dialogs;
  ExecuteGenerate(folder.path(), dialogs, Language::kJapanese);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].details.find("口の形がありません: i、u、e、o、xo、nn"),
            std::string::npos)
      << dialogs.messages[0].details;

  // Breaks the base picture and removes the first run's document, so no overwrite question comes
  // before the read fails.
  folder.AddFile("base.png", "not a picture");
  std::filesystem::remove(folder.path() + ".lqx");
  RecordingDialogs unreadable;
  EXPECT_EQ(ExecuteGenerate(folder.path(), unreadable, Language::kJapanese).outcome,
            GenerateOutcome::kReadFailed);
  ASSERT_EQ(unreadable.messages.size(), 1u);
  // Only the end of the text is checked: the reason is its last line and must be in Japanese.
  EXPECT_TRUE(unreadable.messages[0].text.ends_with("\nPNG ファイルではありません"))
      << unreadable.messages[0].text;
}

// The window keeps the catalogue of the last run that wrote, through runs that stop before writing,
// until its destroy handler releases it.
TEST(GenerateSession, KeepsTheLastWrittenScanUntilReleased) {
  const TempFolder folder;
  AddCharacter(folder);
  const TempFolder no_pictures;
  // Answering no makes the second run on the same folder cancel instead of writing.
  RecordingDialogs dialogs(false);
  GenerateSession session;

  EXPECT_EQ(session.Execute(folder.path(), dialogs), GenerateOutcome::kFinished);
  const TPartCatalog written = session.catalog();
  EXPECT_EQ(written.SizeText, "40,30");
  EXPECT_EQ(session.Execute(folder.path(), dialogs), GenerateOutcome::kCancelled);
  EXPECT_EQ(session.Execute(no_pictures.path(), dialogs), GenerateOutcome::kNotFound);
  // Neither the cancelled run nor the not-found run replaces the catalogue kept from the written
  // one.
  EXPECT_EQ(session.catalog(), written);

  session.ReleaseCatalogue();
  // After ReleaseCatalogue the session holds a default, empty catalogue.
  EXPECT_EQ(session.catalog(), TPartCatalog{});
}

// A folder named like a document does not count. This is why a folder at the document path gets no
// overwrite question.
TEST(DocumentFileExists, CountsFilesButNotFolders) {
  const TempFolder folder;
  folder.AddFile("file.lqx");
  std::filesystem::create_directory(folder.File("folder.lqx"));

  EXPECT_TRUE(DocumentFileExists(folder.File("file.lqx")));
  EXPECT_FALSE(DocumentFileExists(folder.File("folder.lqx")));
  EXPECT_FALSE(DocumentFileExists(folder.File("missing.lqx")));
}

}  // namespace
