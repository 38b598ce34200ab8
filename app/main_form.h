#pragma once

#include <QDialog>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "catalog/part_catalog.h"
#include "shell/folder_of_item.h"
#include "shell/generate_command.h"
#include "shell/generate_session.h"

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFileDialog;
class QKeyEvent;
class QMessageBox;
class QMimeData;

// The one window: the folder box, the browse button and the generate button. It holds the
// generate session (the catalogue) for the whole run and hands each click to code that knows no
// toolkit.
class TMainForm : public QDialog {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  const TPartCatalog& catalog() const { return session_.catalog(); }

  // Puts the folder that item stands for into PathEdit: a folder itself, a file the folder that
  // holds it, a layered painting itself (PathTextOfItem). For an item dropped on the window and
  // for the program's first argument.
  void SetFolderFromItem(const QString& item);

  // Takes the program's arguments after its own name: the first into PathEdit
  // (SetFolderFromItem), and a song file second is run with it (RunSong) once the window is up.
  void TakeArguments(const QStringList& arguments);

  // Replaces the system's browser that a written page is opened in: for tests.
  void SetPageOpener(std::function<void(const QString& page)> open_page);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A folder or file dragged from a file manager may be dropped anywhere on the window,
  // PathEdit included; other drags (text into PathEdit) keep their usual meaning.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Accepts a drag of files and folders, and on the drop takes the first into PathEdit and runs a
  // song among them (RunSong); false for other drags.
  bool TakeFileDrag(QDropEvent* event);
  // Runs the box's folder or painting with the song and opens the page written (ExecuteWithSong),
  // after the event being handled: a drop's source is not kept waiting by the boxes.
  void RunSongLater(const std::string& song);
  void RunSong(const std::string& song);
  void FormCreate();
  void FormDestroy();
  void ReferButtonClick();
  void ExecuteButtonClick();

  QLineEdit PathEdit{this};
  QPushButton ReferButton{this};
  QPushButton ExecuteButton{this};
  GenerateSession session_;
  std::function<void(const QString& page)> open_page_;
};

// The items of a drag (DroppedItems); an item that is no file or folder on this machine counts
// as an empty one.
HandedItems DroppedItemsOf(const QMimeData& data);

// "ＭＳ Ｐゴシック" at 12 pixels where it is installed, otherwise a Japanese UI font at that size.
QFont FormFont();

// The boxes and the browser the window opens, built but not yet shown.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const ShellMessage& message);
std::unique_ptr<QMessageBox> MakeQuestionBox(QWidget* parent, const ShellQuestion& question);
std::unique_ptr<QFileDialog> MakeFolderBrowser(QWidget* parent, const QString& start_folder);

// Runs an event handler guarded (shell/run_guarded.h), the error box over parent.
void RunGuarded(QWidget* parent, const std::function<void()>& handler);
