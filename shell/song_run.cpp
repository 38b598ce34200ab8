#include "shell/song_run.h"

#include <optional>
#include <utility>

#include "import/import_target.h"
#include "messages/message_catalog.h"
#include "preview/preview_page.h"
#include "shell/boxes.h"
#include "shell/folder_of_item.h"
#include "shell/generate_command.h"
#include "shell/song_page.h"

namespace {

// The page the run of a box's text would write: beside the document of the folder, or of the
// parts folder a painting is imported into.
std::string PagePathOfText(const std::string& folder_text) {
  if (!NamesPainting(folder_text)) {
    return PreviewPagePathFor(DocumentPathOf(folder_text, DocumentTarget{}));
  }
  const std::string folder = ImportFolderOf(folder_text);
  return folder.empty() ? std::string() : PreviewPagePathFor(folder + ".lqx");
}

// Passes the run's boxes on, and adds the page's line to its question when the page is there, so
// that one yes replaces both.
class PageAwareDialogs : public GenerateDialogs {
 public:
  PageAwareDialogs(GenerateDialogs& dialogs, std::string page_path, Language language)
      : dialogs_(dialogs), page_path_(std::move(page_path)), language_(language) {}

  bool AskYesNo(const ShellQuestion& question) override {
    if (page_path_.empty() || !DocumentFileExists(page_path_)) return dialogs_.AskYesNo(question);
    page_agreed_ = dialogs_.AskYesNo(WithPageLine(question, page_path_, language_));
    return page_agreed_;
  }
  void ShowMessage(const ShellMessage& message) override { dialogs_.ShowMessage(message); }

  // Whether the user agreed to replace the page at the predicted path.
  bool PageAgreed(const std::string& page_path) const {
    return page_agreed_ && page_path == page_path_;
  }

 private:
  GenerateDialogs& dialogs_;
  std::string page_path_;
  Language language_;
  bool page_agreed_ = false;
};

}  // namespace

GenerateResult ExecuteWithSong(const std::string& typed_text, const std::string& song_path,
                               GenerateDialogs& dialogs, const OpenPage& open_page,
                               Language language) {
  const std::string folder_text = PathTextAsTyped(typed_text);
  if (folder_text.empty()) {
    dialogs.ShowMessage(ChooseTargetFirstMessage(language));
    return Stopped(GenerateOutcome::kCancelled);
  }
  const SongForPage song = ReadSongForPage(song_path, std::nullopt, 0);
  if (!song.reading.ok()) {
    dialogs.ShowMessage(ProblemMessage(song.reading.problem, language));
    return Stopped(GenerateOutcome::kReadFailed, song_path, song.reading.problem);
  }

  PageAwareDialogs run_dialogs(dialogs, PagePathOfText(folder_text), language);
  GenerateResult result = ExecuteGenerate(typed_text, run_dialogs, language, false);
  if (result.outcome != GenerateOutcome::kFinished) return result;

  const std::string page_path = PreviewPagePathFor(result.document_path);
  if (DocumentFileExists(page_path) && !run_dialogs.PageAgreed(page_path) &&
      !dialogs.AskYesNo(WithPageLine(OverwriteQuestion(), page_path, language))) {
    // The document is written; its old page stays.
    dialogs.ShowMessage(FinishedMessage(result.diagnosis, language));
    return result;
  }
  const PreviewPageWrite page = WritePreviewPageFile(result.document_path, &song, /*embed=*/false,
                                                     /*replace=*/true, language);
  if (!page.written) {
    dialogs.ShowMessage(ProblemMessage(page.problem, language));
    return result;
  }

  FolderDiagnosis shown = result.diagnosis;
  for (const std::vector<MadeText>* warnings : {&song.reading.warnings, &page.warnings}) {
    for (const MadeText& warning : *warnings) {
      shown.warnings.push_back(RenderMadeText(language, warning));
    }
  }
  open_page(page.page_path);
  dialogs.ShowMessage(FinishedMessage(shown, page.page_path, language));
  return result;
}
