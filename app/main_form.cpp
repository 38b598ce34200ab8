/*
 * Builds the Qt side of the single window: the fixed-size dialog with its folder box and two
 * buttons, the message boxes and folder browser it opens, and its drag-and-drop and key handling.
 * Each click, Enter press and drop runs inside RunGuarded, so an escaping exception becomes an
 * error box instead of ending the program. The work itself goes to the GenerateSession member,
 * which is handed a QtGenerateDialogs to ask and report through modal boxes. Songs that are
 * dropped or passed on the command line run on a zero-delay timer after the current event.
 */
#include "app/main_form.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/folder_of_item.h"
#include "shell/form_face.h"
#include "shell/form_layout.h"
#include "shell/program_folder.h"
#include "shell/run_guarded.h"
#include "shell/shell_texts.h"

namespace {

QString FromText(const std::string& text) { return QString::fromStdString(text); }

// Answers the generate command's questions with modal boxes over the window.
class QtGenerateDialogs : public GenerateDialogs {
 public:
  // parent_ is not owned; each box built over it lives only for the length of one call.
  explicit QtGenerateDialogs(QWidget* parent) : parent_(parent) {}

  bool AskYesNo(const ShellQuestion& question) override {
    const std::unique_ptr<QMessageBox> box = MakeQuestionBox(parent_, question);
    box->exec();
    // Escape or the close button clicks the escape button (No), so anything but the Yes role
    // counts as a refusal.
    return box->buttonRole(box->clickedButton()) == QMessageBox::YesRole;
  }

  void ShowMessage(const ShellMessage& message) override {
    MakeMessageBox(parent_, message)->exec();
  }

 private:
  QWidget* parent_;
};

QMessageBox::Icon IconFor(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kQuestion:
      return QMessageBox::Question;
    case MessageIcon::kError:
      return QMessageBox::Critical;
    case MessageIcon::kNone:
      break;
  }
  // kNone, and any value outside the enum, gives no icon.
  return QMessageBox::NoIcon;
}

// The least width of a box's shown details, in pixels.
constexpr int kDetailsWidth = 560;

QRect RectOf(const FormPlace& place) { return {place.left, place.top, place.width, place.height}; }

void SetUpButton(QPushButton& button, const char* caption, const FormPlace& place) {
  button.setText(QString::fromUtf8(caption));
  button.setGeometry(RectOf(place));
  // No button is the default, not even the focused one: Enter on a button runs nothing.
  button.setAutoDefault(false);
  button.setDefault(false);
}

}  // namespace

HandedItems DroppedItemsOf(const QMimeData& data) {
  std::vector<std::string> items;
  for (const QUrl& url : data.urls()) {
    // A URL that is not a local file keeps its place as an empty string rather than being left out
    // of the list.
    items.push_back(url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()).toStdString()
                                      : std::string());
  }
  return DroppedItems(items);
}

QFont FormFont() {
  const std::optional<FormFace> face = ChooseFormFace(
      [](const char* family) { return QFontDatabase::hasFamily(QString::fromUtf8(family)); });
  // Without the chosen face, the first family Qt lists for Japanese script is used; value(0)
  // yields an empty name instead of failing when that list is empty.
  QFont font(face ? QString::fromUtf8(face->family)
                  : QFontDatabase::families(QFontDatabase::Japanese).value(0));
  font.setPixelSize(kFormFontPixels);
  return font;
}

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const ShellMessage& message) {
  auto box = std::make_unique<QMessageBox>(IconFor(message.icon), FromText(message.caption),
                                           FromText(message.text), QMessageBox::Ok, parent);
  // Plain text, so that a '<' or '&' in a path or a reason is shown as written and not read as
  // markup.
  box->setTextFormat(Qt::PlainText);
  if (!message.details.empty()) {
    box->setDetailedText(FromText(message.details));
    // The details area would otherwise take the width of the short text above it: wide enough
    // for a typical warning line.
    if (auto* details = box->findChild<QTextEdit*>()) details->setMinimumWidth(kDetailsWidth);
  }
  return box;
}

std::unique_ptr<QMessageBox> MakeQuestionBox(QWidget* parent, const ShellQuestion& question) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Question, FromText(question.caption),
                                           FromText(question.text), QMessageBox::NoButton, parent);
  box->setTextFormat(Qt::PlainText);
  QPushButton* yes = box->addButton(FromText(question.yes_button), QMessageBox::YesRole);
  QPushButton* no = box->addButton(FromText(question.no_button), QMessageBox::NoRole);
  // Enter answers Yes, and Escape answers No.
  box->setDefaultButton(yes);
  box->setEscapeButton(no);
  return box;
}

std::unique_ptr<QFileDialog> MakeFolderBrowser(QWidget* parent, const QString& start_folder) {
  auto browser = std::make_unique<QFileDialog>(parent);
  browser->setWindowTitle(QString::fromUtf8(shell_texts::kFolderPrompt));
  browser->setFileMode(QFileDialog::Directory);
  browser->setOption(QFileDialog::ShowDirsOnly);
  // A start folder that is empty, or is not an existing folder, leaves the browser at its own
  // default directory.
  if (!start_folder.isEmpty() && QFileInfo(start_folder).isDir()) {
    browser->setDirectory(start_folder);
  }
  return browser;
}

void RunGuarded(QWidget* parent, const std::function<void()>& handler) {
  // Each error box is modal over parent and blocks until it is dismissed.
  RunGuarded(handler,
             [parent](const ShellMessage& message) { MakeMessageBox(parent, message)->exec(); });
}

TMainForm::TMainForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      open_page_([](const QString& page) {
        // The page text may use native separators, while fromLocalFile expects '/'.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(page)));
      }) {
  setWindowTitle(QString::fromUtf8(shell_texts::kAppTitle));
  setFont(FormFont());
  setFixedSize(kFormClientWidth, kFormClientHeight);

  PathEdit.setObjectName("PathEdit");
  PathEdit.setGeometry(RectOf(kPathEditPlace));
  ReferButton.setObjectName("ReferButton");
  SetUpButton(ReferButton, shell_texts::kReferCaption, kReferButtonPlace);
  ExecuteButton.setObjectName("ExecuteButton");
  SetUpButton(ExecuteButton, shell_texts::kExecuteCaption, kExecuteButtonPlace);
  setAcceptDrops(true);
  // The filter lets the form see drags on PathEdit before the line edit does; see eventFilter.
  PathEdit.installEventFilter(this);
  setTabOrder(&PathEdit, &ReferButton);
  setTabOrder(&ReferButton, &ExecuteButton);

  connect(&ReferButton, &QPushButton::clicked, this,
          [this] { RunGuarded(this, [this] { ReferButtonClick(); }); });
  connect(&ExecuteButton, &QPushButton::clicked, this,
          [this] { RunGuarded(this, [this] { ExecuteButtonClick(); }); });
  // Enter in the folder box runs 実行 as well; no button becomes the default for it.
  connect(&PathEdit, &QLineEdit::returnPressed, this,
          [this] { RunGuarded(this, [this] { ExecuteButtonClick(); }); });

  // FormCreate runs after the widgets are set up, so it can fill PathEdit.
  RunGuarded(this, [this] { FormCreate(); });
}

// The catalogue is released explicitly, before the members are destroyed.
TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::keyPressEvent(QKeyEvent* event) {
  // A dialog would close on Escape; this window has no cancel button and stays. Enter only runs
  // 実行 from the folder box (its returnPressed), never through a default button.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    // Accepting stops the event here, so QDialog never sees Escape (which would reject) or Enter
    // (which would press a default button).
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TMainForm::SetFolderFromItem(const QString& item) {
  PathEdit.setText(FromText(PathTextOfItem(item.toStdString())));
}

void TMainForm::TakeArguments(const QStringList& arguments) {
  std::vector<std::string> items;
  for (const QString& argument : arguments) items.push_back(argument.toStdString());
  const HandedItems handed = CommandLineItems(items);
  if (handed.item) SetFolderFromItem(FromText(*handed.item));
  if (handed.song) RunSongLater(*handed.song);
}

void TMainForm::SetPageOpener(std::function<void(const QString& page)> open_page) {
  open_page_ = std::move(open_page);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) { TakeFileDrag(event); }

void TMainForm::dragMoveEvent(QDragMoveEvent* event) { TakeFileDrag(event); }

void TMainForm::dropEvent(QDropEvent* event) { TakeFileDrag(event); }

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  const bool drag = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                    event->type() == QEvent::Drop;
  // Before PathEdit sees it: a line edit would insert a file drag's URL as text.
  if (watched == &PathEdit && drag && TakeFileDrag(static_cast<QDropEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

bool TMainForm::TakeFileDrag(QDropEvent* event) {
  const HandedItems handed = DroppedItemsOf(*event->mimeData());
  // Only ever a copy or a link: a file manager that saw its move accepted would delete the item.
  Qt::DropAction action = Qt::IgnoreAction;
  // Copy is preferred whenever it is offered: a source offering copy, move and link gets copy.
  if (event->possibleActions() & Qt::CopyAction) {
    action = Qt::CopyAction;
  } else if (event->possibleActions() & Qt::LinkAction) {
    action = Qt::LinkAction;
  }
  // Refusing the enter event means the window gets no move or drop events for this drag.
  if ((!handed.item && !handed.song) || action == Qt::IgnoreAction) {
    event->ignore();
    return false;
  }
  event->setDropAction(action);
  event->accept();
  // Enter and move events only accept; the path changes and the song runs on the drop alone.
  if (event->type() != QEvent::Drop) return true;
  // The folder is set before the song is queued, so the later run reads the new PathEdit text.
  if (handed.item) RunGuarded(this, [this, &handed] { SetFolderFromItem(FromText(*handed.item)); });
  if (handed.song) RunSongLater(*handed.song);
  return true;
}

void TMainForm::RunSongLater(const std::string& song) {
  // The song is copied into the timer lambda, because the caller's string may be gone when it
  // fires. A delay of 0 runs it once control returns to the event loop: after the drop, or once
  // exec starts when it comes from TakeArguments.
  QTimer::singleShot(0, this, [this, song] { RunGuarded(this, [this, &song] { RunSong(song); }); });
}

void TMainForm::RunSong(const std::string& song) {
  QtGenerateDialogs dialogs(this);
  // The page written is handed to open_page_, which is the system browser unless SetPageOpener
  // replaced it.
  session_.ExecuteWithSong(PathEdit.text().toStdString(), song, dialogs,
                           [this](const std::string& page) { open_page_(FromText(page)); });
}

void TMainForm::FormCreate() {
  const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
  // The box starts at the executable's folder; for example, a program at /opt/x/bin/app starts it
  // as /opt/x/bin/ in native form.
  PathEdit.setText(FromText(FolderOfProgram(program.toStdString())));
}

void TMainForm::FormDestroy() { session_.ReleaseCatalogue(); }

void TMainForm::ReferButtonClick() {
  const std::unique_ptr<QFileDialog> browser = MakeFolderBrowser(this, PathEdit.text());
  // Cancel, or an accepted dialog with no selection, leaves the box's text as it was.
  if (browser->exec() != QDialog::Accepted || browser->selectedFiles().isEmpty()) return;
  // cleanPath drops a final separator except on a root such as "/" or "C:/".
  PathEdit.setText(QDir::toNativeSeparators(QDir::cleanPath(browser->selectedFiles().first())));
}

void TMainForm::ExecuteButtonClick() {
  QtGenerateDialogs dialogs(this);
  // The box text is passed as typed, without trimming or normalising.
  session_.Execute(PathEdit.text().toStdString(), dialogs);
}
