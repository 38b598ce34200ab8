/*
 * Drives the real window under Qt's test tools, checking its layout, keys, drops, boxes and runs
 * against temporary folders. ModalAnswerer polls for any modal window every 10 ms, records its
 * title and text and presses a key at it, so the boxes a click opens are both observed and
 * dismissed without hanging the test. DragAndDrop sends enter and drop events straight to a
 * widget, as the window system would, with MIME data shaped like a file manager's by FileDrag.
 * Tests that run a song wait for its box, since that run is queued after the event that triggers
 * it.
 */
#include "app/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <vector>

#include "catalog/missing_pictures.h"
#include "messages/user_language.h"
#include "shell/box_texts.h"
#include "test_support/test_folder.h"

namespace {

// What a modal box or browser looked like when it came up.
struct SeenModal {
  QString title;
  QString text;
  // Defaulted equality lets a whole vector of seen modals be compared in one EXPECT_EQ.
  bool operator==(const SeenModal&) const = default;
};

// gtest uses PrintTo to print a SeenModal in a failed expectation.
void PrintTo(const SeenModal& modal, std::ostream* out) {
  *out << "[" << modal.title.toStdString() << "] " << modal.text.toStdString();
}

// Watches for modal windows other than the form while a test clicks: notes each one and
// answers it with `key`, so that a box that should not appear cannot hang the test.
class ModalAnswerer {
 public:
  // Escape by default refuses a question and closes a box.
  explicit ModalAnswerer(Qt::Key key = Qt::Key_Escape) : key_(key) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start();
  }

  std::vector<SeenModal> seen;

 private:
  void Answer() {
    // A box runs a nested event loop, so the timer keeps firing while it is open.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    // A QPointer, not a plain pointer: the next box may be built where the last one was freed.
    if (modal != last_) {
      last_ = modal;
      const auto* box = qobject_cast<QMessageBox*>(modal);
      // The text is empty for a modal that is not a QMessageBox, such as the folder browser.
      seen.push_back({modal->windowTitle(), box ? box->text() : QString()});
    }
    // Again on the next tick if the box is still up: a key sent while it was being shown may
    // have gone nowhere.
    QTest::keyClick(modal, key_);
  }

  Qt::Key key_;
  QTimer timer_;
  QPointer<QWidget> last_;
};

// Widgets are found by the object names the form gives them, not through its private members.
QLineEdit& PathEditOf(TMainForm& form) { return *form.findChild<QLineEdit*>("PathEdit"); }
QPushButton& ButtonOf(TMainForm& form, const char* name) {
  return *form.findChild<QPushButton*>(name);
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// The finished box's text for a folder of a base image alone, whose one warning is the missing
// mouth shapes.
QString FinishedWithOneWarning() {
  return Utf8("＼(^o^)／オワタ\n" + WarningCountLine(1, UserLanguage()));
}

TEST(MainForm, IsTheFixedDialogOfTheFormTable) {
  TMainForm form;

  EXPECT_EQ(form.windowTitle(), "LQXGenerator");
  EXPECT_EQ(form.size(), QSize(398, 69));
  // Equal minimum and maximum sizes mean the window cannot be resized.
  EXPECT_EQ(form.minimumSize(), QSize(398, 69));
  EXPECT_EQ(form.maximumSize(), QSize(398, 69));
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);

  EXPECT_EQ(PathEditOf(form).geometry(), QRect(8, 8, 297, 20));
  EXPECT_EQ(ButtonOf(form, "ReferButton").geometry(), QRect(312, 8, 77, 20));
  EXPECT_EQ(ButtonOf(form, "ExecuteButton").geometry(), QRect(312, 38, 77, 20));
  EXPECT_EQ(ButtonOf(form, "ReferButton").text(), "参照");
  EXPECT_EQ(ButtonOf(form, "ExecuteButton").text(), "実行");

  EXPECT_EQ(form.font().pixelSize(), 12);
  // This fails where the chosen face is missing, because QFontInfo reports the family that was
  // actually matched.
  EXPECT_EQ(QFontInfo(form.font()).family(), form.font().family()) << "the face is not installed";
}

TEST(MainForm, StartsWithTheProgramFolder) {
  TMainForm form;
  // The expected text is the program's folder with a trailing separator, in native form.
  EXPECT_EQ(PathEditOf(form).text(),
            QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/"));
}

TEST(MainForm, IsCentredOnTheScreen) {
  TMainForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QPoint offset = form.frameGeometry().center() - form.screen()->availableGeometry().center();
  // Two pixels allow for rounding of the frame's centre.
  EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST(MainForm, TabsThroughEditBrowseRun) {
  TMainForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  PathEditOf(form).setFocus();

  EXPECT_EQ(QApplication::focusWidget(), &PathEditOf(form));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), &ButtonOf(form, "ReferButton"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), &ButtonOf(form, "ExecuteButton"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // The fourth Tab wraps back to the folder box.
  EXPECT_EQ(QApplication::focusWidget(), &PathEditOf(form));
}

TEST(MainForm, EnterOnAButtonAndEscapeDoNothing) {
  const TempFolder folder;
  TMainForm form;
  // A run here would show the not-found box, a browse the browser: either would be seen.
  PathEditOf(form).setText(Utf8(folder.path() + "-missing"));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // Any box at all would be recorded, so an empty list shows that none of the keys ran anything.
  const ModalAnswerer answerer;

  for (QWidget* focused : std::vector<QWidget*>{&PathEditOf(form), &ButtonOf(form, "ReferButton"),
                                                &ButtonOf(form, "ExecuteButton")}) {
    focused->setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      // Enter in the folder box is skipped because it is meant to run; it is tested separately
      // below.
      if (focused == &PathEditOf(form) && key != Qt::Key_Escape) continue;  // runs 実行
      QTest::keyClick(focused, key);
      QTest::qWait(30);
    }
  }

  EXPECT_TRUE(form.isVisible());
  // The streamed seen[0] is evaluated only when the expectation fails, which is when the list is
  // not empty.
  EXPECT_TRUE(answerer.seen.empty()) << answerer.seen[0].text.toStdString();
}

TEST(MainForm, EnterInTheFolderBoxRunsExecute) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    const TempFolder folder;
    folder.AddPng("base.png", 40, 30);
    TMainForm form;
    PathEditOf(form).setText(Utf8(folder.path()));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    PathEditOf(form).setFocus();
    // Return confirms the finished box.
    const ModalAnswerer answerer(Qt::Key_Return);

    QTest::keyClick(&PathEditOf(form), key);

    // Exactly one box, the finished one: there is no overwrite question, since the document does
    // not exist yet.
    ASSERT_EQ(answerer.seen.size(), 1u) << key;
    EXPECT_EQ(answerer.seen[0].text.section('\n', 0, 0), "＼(^o^)／オワタ");
    // The document is written beside the folder, as the folder path plus ".lqx".
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() + ".lqx")) << key;
    EXPECT_TRUE(form.isVisible());
  }
}

TEST(MainForm, NotFoundBoxSaysWhyAndWhere) {
  const TempFolder folder;
  const std::string missing = folder.path() + "-missing";
  TMainForm form;
  PathEditOf(form).setText(Utf8(missing));
  form.show();
  const ModalAnswerer answerer(Qt::Key_Return);

  QTest::mouseClick(&ButtonOf(form, "ExecuteButton"), Qt::LeftButton);

  // The expected text is built by the same function the run uses, so only its first line is fixed
  // here.
  const ShellMessage expected = NotFoundMessage(missing, WhyNoPictures(missing), UserLanguage());
  EXPECT_EQ(answerer.seen, (std::vector<SeenModal>{{"LQXGenerator", Utf8(expected.text)}}));
  EXPECT_EQ(answerer.seen[0].text.section('\n', 0, 0), "リップシンクイメージが見付かりません");
  EXPECT_TRUE(answerer.seen[0].text.section('\n', 1).contains(Utf8(missing)));
}

TEST(MainForm, RunWritesTheDocumentAndSaysFinished) {
  const TempFolder folder;
  folder.AddPng("base.png", 40, 30);
  TMainForm form;
  PathEditOf(form).setText(Utf8(folder.path()));
  form.show();
  const ModalAnswerer answerer(Qt::Key_Return);

  QTest::mouseClick(&ButtonOf(form, "ExecuteButton"), Qt::LeftButton);

  EXPECT_EQ(answerer.seen, (std::vector<SeenModal>{{"", FinishedWithOneWarning()}}));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() + ".lqx"));
  // The catalogue's size text is the base image's width and height, 40 and 30.
  EXPECT_EQ(form.catalog().SizeText, "40,30") << "the window keeps the catalogue";
}

TEST(MainForm, OverwriteQuestionEscapeKeepsTheDocumentAndEnterReplacesIt) {
  const TempFolder folder;
  folder.AddPng("base.png", 40, 30);
  // A document that already exists makes the run ask before overwriting.
  WriteFileBytes(folder.path() + ".lqx", "old");
  TMainForm form;
  PathEditOf(form).setText(Utf8(folder.path()));
  form.show();
  const SeenModal question{"確認", "リップシンクイメージを上書きしますか？"};
  {
    // Escape answers No, so only the question is seen and the old bytes stay.
    const ModalAnswerer answerer(Qt::Key_Escape);
    QTest::mouseClick(&ButtonOf(form, "ExecuteButton"), Qt::LeftButton);
    EXPECT_EQ(answerer.seen, std::vector<SeenModal>{question});
    EXPECT_EQ(ReadFileBytes(folder.path() + ".lqx"), "old");
  }
  {
    // Return answers Yes, and then dismisses the finished box.
    const ModalAnswerer answerer(Qt::Key_Return);
    QTest::mouseClick(&ButtonOf(form, "ExecuteButton"), Qt::LeftButton);
    EXPECT_EQ(answerer.seen, (std::vector<SeenModal>{question, {"", FinishedWithOneWarning()}}));
    EXPECT_NE(ReadFileBytes(folder.path() + ".lqx"), "old");
  }
}

// What a file manager hands over when items are dragged from it: the addresses, and the same as
// text, which a line edit alone would paste.
std::unique_ptr<QMimeData> FileDrag(const std::vector<std::string>& items) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  QStringList texts;
  for (const std::string& item : items) {
    urls.append(QUrl::fromLocalFile(Utf8(item)));
    // The text part holds the same file URLs, one per line.
    texts.append(urls.last().toString());
  }
  data->setUrls(urls);
  data->setText(texts.join('\n'));
  return data;
}

// These are the actions offered by default in these tests; the form is expected to pick copy among
// them.
constexpr Qt::DropActions kFileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Drags data over target and drops it there, as the window system delivers it. Returns whether
// the drag was accepted and with which action.
struct DragOutcome {
  bool entered = false;
  bool dropped = false;
  Qt::DropAction action = Qt::IgnoreAction;
};
DragOutcome DragAndDrop(QWidget& target, const QMimeData& data,
                        Qt::DropActions actions = kFileManagerActions) {
  const QPoint centre = target.rect().center();
  DragOutcome outcome;
  QDragEnterEvent enter(centre, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &enter);
  // isAccepted after sendEvent shows whether the widget accepted; no move event is sent between
  // enter and drop.
  outcome.entered = enter.isAccepted();
  QDropEvent drop(centre, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &drop);
  outcome.dropped = drop.isAccepted();
  outcome.action = drop.dropAction();
  return outcome;
}

TEST(MainFormDrop, TakesTheFolderOfTheFirstItemAnywhereOnTheWindow) {
  // A Japanese folder name checks that non-ASCII paths survive the conversions.
  const TempFolder folder("キャラ");
  folder.AddPng("base.png", 40, 30);
  folder.AddFile("chara.psd");
  const TempFolder other("other");
  // Each case pairs the dropped items with the expected box text: a folder gives itself, a PNG
  // gives its folder, a PSD gives itself, and only the first item counts.
  const struct {
    std::vector<std::string> items;
    std::string folder;
  } cases[] = {
      {{folder.path()}, folder.path()},
      {{folder.File("base.png")}, folder.path()},
      {{folder.File("chara.psd")}, folder.File("chara.psd")},  // a painting, to be imported
      {{folder.path(), other.path()}, folder.path()},
      {{other.path(), folder.File("base.png")}, other.path()},
  };
  TMainForm form;
  form.show();
  for (QWidget* target :
       std::vector<QWidget*>{&form, &PathEditOf(form), &ButtonOf(form, "ReferButton"),
                             &ButtonOf(form, "ExecuteButton")}) {
    for (const auto& c : cases) {
      PathEditOf(form).setText("typed");
      // Every target is tried, buttons included, because a drop anywhere on the window must be
      // taken.
      const DragOutcome outcome = DragAndDrop(*target, *FileDrag(c.items));
      EXPECT_TRUE(outcome.entered && outcome.dropped) << target->objectName().toStdString();
      EXPECT_EQ(outcome.action, Qt::CopyAction) << "a move would delete the item";
      EXPECT_EQ(PathEditOf(form).text().toStdString(), c.folder)
          << target->objectName().toStdString() << " <- " << c.items[0];
    }
  }
  // Drops never resize the fixed window.
  EXPECT_EQ(form.size(), QSize(398, 69));
}

TEST(MainFormDrop, RefusesWhatIsNoLocalItemAndNeverMoves) {
  const TempFolder folder;
  QMimeData text;
  text.setText(Utf8(folder.path()));
  QMimeData web;
  // An https URL is not a local file, so it counts as an empty item.
  web.setUrls({QUrl("https://example.org/chara/")});
  const std::unique_ptr<QMimeData> folder_drag = FileDrag({folder.path()});
  const struct {
    const char* what;
    const QMimeData* data;
    Qt::DropActions actions;
  } cases[] = {
      {"text", &text, kFileManagerActions},
      {"a web address", &web, kFileManagerActions},
      {"a move only", folder_drag.get(), Qt::MoveAction},
  };
  TMainForm form;
  form.show();
  for (const auto& c : cases) {
    PathEditOf(form).setText("typed");
    const DragOutcome outcome = DragAndDrop(form, *c.data, c.actions);
    // It is refused at enter, and the drop that DragAndDrop sends anyway must not change the box
    // either.
    EXPECT_FALSE(outcome.entered) << c.what;
    EXPECT_EQ(PathEditOf(form).text(), "typed") << c.what;
  }

  // A drop of a folder that offers only a link is taken as a link.
  const DragOutcome link = DragAndDrop(form, *folder_drag, Qt::LinkAction);
  EXPECT_EQ(link.action, Qt::LinkAction);
  EXPECT_EQ(PathEditOf(form).text(), Utf8(folder.path()));
}

// A character folder and, beside it, a song: the items a user drops together or names on the
// command line.
struct CharacterAndSong {
  CharacterAndSong() {
    folder.AddPng("base.png", 40, 30);
    // The second line starts at 5000000, which the written page shows as 0.5 (see the check on the
    // page below).
    WriteFileBytes(Song(), "0 5000000 pau\n5000000 10000000 a\n");
  }
  std::string Song() const { return folder.parent() + "/song.lab"; }
  // The page path the run is expected to write and hand to the opener.
  QString Page() const { return Utf8(folder.parent() + "/chara.preview.html"); }

  TempFolder folder;
};

// Waits for the run a song starts once the event that brought it is handled.
bool WaitForBox(const ModalAnswerer& answerer) {
  // Waits up to ten seconds, processing events meanwhile, so the queued run and the answerer's
  // timer both get to fire.
  return QTest::qWaitFor([&answerer] { return !answerer.seen.empty(); }, 10000);
}

TEST(MainFormDrop, AFolderDroppedWithASongIsRunAndItsPageOpened) {
  const CharacterAndSong work;
  TMainForm form;
  QStringList opened;
  // The opener is replaced so that no real browser opens; it records the page instead.
  form.SetPageOpener([&opened](const QString& page) { opened.append(page); });
  form.show();
  PathEditOf(form).setText("typed");
  const ModalAnswerer answerer(Qt::Key_Return);

  // The song is listed first, yet the box gets the folder: the song is told apart from the item.
  const DragOutcome outcome = DragAndDrop(form, *FileDrag({work.Song(), work.folder.path()}));

  EXPECT_TRUE(outcome.entered && outcome.dropped);
  // The box changes at once on the drop; the run comes later, hence WaitForBox.
  EXPECT_EQ(PathEditOf(form).text(), Utf8(work.folder.path()));
  ASSERT_TRUE(WaitForBox(answerer));
  EXPECT_EQ(answerer.seen, (std::vector<SeenModal>{{"", FinishedWithOneWarning()}}));
  EXPECT_EQ(opened, QStringList{work.Page()});
  EXPECT_TRUE(std::filesystem::is_regular_file(work.folder.path() + ".lqx"));
  EXPECT_TRUE(ReadFileBytes(work.Page().toStdString()).find("[0.5,\"a\",\"a\"]") !=
              std::string::npos);
}

TEST(MainForm, ASongSecondOnTheCommandLineIsRunOnceTheWindowIsUp) {
  const CharacterAndSong work;
  TMainForm form;
  QStringList opened;
  form.SetPageOpener([&opened](const QString& page) { opened.append(page); });
  const ModalAnswerer answerer(Qt::Key_Return);

  form.TakeArguments({Utf8(work.folder.path()), Utf8(work.Song())});
  // TakeArguments only queues the song, and with no event loop turning yet, nothing has run.
  EXPECT_TRUE(answerer.seen.empty()) << "nothing runs before the window is up";
  form.show();

  // qWaitFor turns the event loop, which fires the zero-delay timer.
  ASSERT_TRUE(WaitForBox(answerer));
  EXPECT_EQ(PathEditOf(form).text(), Utf8(work.folder.path()));
  EXPECT_EQ(opened, QStringList{work.Page()});
}

TEST(MessageBoxes, HaveTheCaptionsButtonsAndIcons) {
  const auto question = MakeQuestionBox(nullptr, OverwriteQuestion());
  EXPECT_EQ(question->windowTitle(), "確認");
  EXPECT_EQ(question->icon(), QMessageBox::Question);
  // Exactly the two buttons that were added; NoButton keeps the standard ones out.
  ASSERT_EQ(question->buttons().size(), 2);
  EXPECT_EQ(question->defaultButton()->text(), "はい(&Y)");
  EXPECT_EQ(question->escapeButton()->text(), "いいえ(&N)");

  // Errors carry the critical icon, and plain messages carry none.
  const struct {
    ShellMessage message;
    QMessageBox::Icon icon;
  } cases[] = {
      {NotFoundMessage(), QMessageBox::NoIcon},
      {FinishedMessage(), QMessageBox::NoIcon},
      {SaveFailedMessage("/x/chara.lqx", "Is a directory"), QMessageBox::Critical},
  };
  for (const auto& c : cases) {
    const auto box = MakeMessageBox(nullptr, c.message);
    EXPECT_EQ(box->windowTitle(), Utf8(c.message.caption));
    EXPECT_EQ(box->text(), Utf8(c.message.text));
    EXPECT_EQ(box->icon(), c.icon) << c.message.text;
    // Every message box has only the OK button.
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok) << c.message.text;
  }
}

TEST(MessageBoxes, FinishedBoxWithWarningsHasReadableDetails) {
  FolderDiagnosis diagnosis;
  diagnosis.warnings = {"a.png is not used: x", "b.png is not used: y"};
  const ShellMessage message = FinishedMessage(diagnosis, Language::kJapanese);
  const auto box = MakeMessageBox(nullptr, message);

  EXPECT_EQ(box->text(), "＼(^o^)／オワタ\n警告が 2 件あります。詳細を見てください。");
  // Warnings are separated by a blank line in the details.
  EXPECT_EQ(box->detailedText(), "a.png is not used: x\n\nb.png is not used: y");
  const auto* details = box->findChild<QTextEdit*>();
  ASSERT_NE(details, nullptr);
  // The form sets 560 on the details widget, so at least 500 holds.
  EXPECT_GE(details->minimumWidth(), 500) << "a typical warning line fits";
  // Opened, the details widen the box to their width.
  box->show();
  QAbstractButton* show_details = nullptr;
  for (QAbstractButton* button : box->buttons()) {
    // The show-details button is the one with ActionRole among the box's buttons.
    if (box->buttonRole(button) == QMessageBox::ActionRole) show_details = button;
  }
  ASSERT_NE(show_details, nullptr);
  show_details->click();
  EXPECT_TRUE(details->isVisible());
  EXPECT_GE(box->width(), details->minimumWidth());
  box->hide();

  // A message without details gets no details area.
  EXPECT_TRUE(MakeMessageBox(nullptr, FinishedMessage())->detailedText().isEmpty());
}

TEST(FolderBrowser, PicksFoldersOnlyFromTheEditFolder) {
  const TempFolder folder;
  const auto browser = MakeFolderBrowser(nullptr, Utf8(folder.path()));
  EXPECT_EQ(browser->windowTitle(), "リップシンクイメージ フォルダ選択");
  EXPECT_EQ(browser->fileMode(), QFileDialog::Directory);
  EXPECT_TRUE(browser->testOption(QFileDialog::ShowDirsOnly));
  // An existing start folder is where the browser opens.
  EXPECT_EQ(browser->directory().absolutePath(), Utf8(folder.path()));

  const auto nowhere = MakeFolderBrowser(nullptr, Utf8(folder.path() + "-missing"));
  // A missing start folder is not used, and the browser keeps its default directory.
  EXPECT_NE(nowhere->directory().absolutePath(), Utf8(folder.path() + "-missing"));
}

TEST(FolderBrowser, CancelKeepsTheText) {
  TMainForm form;
  PathEditOf(form).setText("no such folder");
  form.show();
  const ModalAnswerer answerer(Qt::Key_Escape);

  // Escape cancels the browser, which is recorded with empty text.
  QTest::mouseClick(&ButtonOf(form, "ReferButton"), Qt::LeftButton);

  EXPECT_EQ(answerer.seen.size(), 1u);
  EXPECT_EQ(PathEditOf(form).text(), "no such folder");
}

TEST(RunGuarded, ShowsTheEscapedErrorAndCarriesOn) {
  TMainForm form;
  form.show();
  const ModalAnswerer answerer(Qt::Key_Return);

  // The handler throws directly; the form must show the exception's text in a box titled with the
  // program's name.
  RunGuarded(&form, [] { throw std::runtime_error("disk on fire"); });

  EXPECT_EQ(answerer.seen, (std::vector<SeenModal>{{"LQXGenerator", "disk on fire"}}));
  EXPECT_TRUE(form.isVisible());
  // The window stays shown and usable after the error.
  EXPECT_TRUE(form.isEnabled());
}

}  // namespace
