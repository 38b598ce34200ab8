/*
 * Builds the message boxes and questions of the shell as plain values. A ShellMessage is caption,
 * text, icon and details; a ShellQuestion is caption, text and two button labels. Fixed texts come
 * from shell_texts and translated ones from Message or RenderMadeText, with paths passed through
 * ShownName. ShowGenerateOutcome maps each GenerateOutcome to one of these boxes and passes it to
 * GenerateDialogs. The question builders start from the overwrite question and append one line per
 * thing that would be replaced.
 */
#include "shell/boxes.h"

#include "diagnosis/shown_name.h"
#include "import/import_refusal_text.h"
#include "messages/message_catalog.h"
#include "messages/translate.h"
#include "shell/box_texts.h"
#include "shell/shell_texts.h"

using namespace shell_texts;

namespace {

// Every error box uses three lines: headline, the shown path, then the reason. The details are
// left empty.
ShellMessage ErrorMessage(const char* headline, const std::string& path,
                          const std::string& reason) {
  return {kAppTitle, std::string(headline) + "\n" + ShownName(path) + "\n" + reason,
          MessageIcon::kError, ""};
}

}  // namespace

ShellQuestion OverwriteQuestion() {
  return {kConfirmCaption, kOverwriteQuestion, kYesButton, kNoButton};
}

// The short form shows only the fixed text; the overload below adds the reason from
// NoPicturesReason on the following lines.
ShellMessage NotFoundMessage() { return {kAppTitle, kNotFound, MessageIcon::kNone, ""}; }

ShellMessage NotFoundMessage(const std::string& folder_text, const MissingPictures& missing,
                             Language language) {
  return {kAppTitle,
          std::string(kNotFound) + "\n" + NoPicturesReason(folder_text, missing, language),
          MessageIcon::kNone, ""};
}

// The finished box has an empty caption, which the tests check.
ShellMessage FinishedMessage() { return {"", kFinished, MessageIcon::kNone, ""}; }

ShellMessage FinishedMessage(const FolderDiagnosis& diagnosis, Language language) {
  // Returning the plain box here keeps a run without warnings identical to FinishedMessage().
  if (diagnosis.warnings.empty()) return FinishedMessage();
  return {"", std::string(kFinished) + "\n" + WarningCountLine(diagnosis.warnings.size(), language),
          MessageIcon::kNone, WarningDetails(diagnosis, language)};
}

ShellMessage FinishedMessage(const FolderDiagnosis& diagnosis, const std::string& page_path,
                             Language language) {
  ShellMessage message = FinishedMessage(diagnosis, language);
  const std::string page =
      Message(language, "the page with the song: {page}", {{"page", ShownName(page_path)}});
  // The page line goes first in the details, with a blank line before any warnings, and it stands
  // alone when there are none.
  message.details = message.details.empty() ? page : page + "\n\n" + message.details;
  return message;
}

ShellMessage SaveFailedMessage(const std::string& document_path, const std::string& reason) {
  return ErrorMessage(kSaveFailed, document_path, reason);
}

ShellMessage ReadFailedMessage(const std::string& file_path, const std::string& reason) {
  return ErrorMessage(kReadFailed, file_path, reason);
}

ShellMessage PaintingReadFailedMessage(const std::string& painting, const std::string& reason,
                                       Language language) {
  return {kAppTitle,
          Message(language, "The painting could not be read") + "\n" + ShownName(painting) + "\n" +
              reason,
          MessageIcon::kError, ""};
}

ShellMessage ProblemMessage(const MadeText& problem, Language language) {
  return {kAppTitle, RenderMadeText(language, problem), MessageIcon::kError, ""};
}

ShellMessage ChooseTargetFirstMessage(Language language) {
  return {
      kAppTitle,
      Message(language, "Choose the folder or painting first, then drop the song on the window"),
      MessageIcon::kError, ""};
}

ShellMessage UnexpectedErrorMessage(const std::string& what) {
  return {kAppTitle, what, MessageIcon::kError, ""};
}

void ShowGenerateOutcome(const GenerateResult& result, const std::string& folder_text,
                         GenerateDialogs& dialogs, Language language) {
  // kCancelled shows nothing; every other outcome shows exactly one message.
  switch (result.outcome) {
    case GenerateOutcome::kCancelled:
      break;
    case GenerateOutcome::kNotFound:
      // The reason is worked out again from folder_text through WhyNoPictures when the box is
      // shown; it is not taken from result.
      dialogs.ShowMessage(NotFoundMessage(folder_text, WhyNoPictures(folder_text), language));
      break;
    case GenerateOutcome::kReadFailed:
      dialogs.ShowMessage(
          ReadFailedMessage(result.failed_path, RenderMadeText(language, result.reason)));
      break;
    case GenerateOutcome::kSaveFailed:
      dialogs.ShowMessage(
          SaveFailedMessage(result.failed_path, RenderMadeText(language, result.reason)));
      break;
    case GenerateOutcome::kFinished:
      dialogs.ShowMessage(FinishedMessage(result.diagnosis, language));
      break;
  }
}

// Each line is added only for a target that already exists, so with neither one the question is
// the bare overwrite question.
ShellQuestion ReimportQuestion(const ImportTarget& target, Language language) {
  ShellQuestion question = OverwriteQuestion();
  if (target.folder_exists) {
    question.text +=
        "\n" + Message(language, "{folder}: the pictures of the earlier import are replaced",
                       {{"folder", ShownName(target.folder)}});
  }
  if (target.document_exists) {
    question.text += "\n" + Message(language, "{document}: the document is replaced",
                                    {{"document", ShownName(target.document_path)}});
  }
  return question;
}

// Takes the question by value and returns it with the page line appended, so it can be chained
// after ReimportQuestion.
ShellQuestion WithPageLine(ShellQuestion question, const std::string& page_path,
                           Language language) {
  question.text += "\n" + Message(language, "{page}: the preview page is replaced",
                                  {{"page", ShownName(page_path)}});
  return question;
}

// Uses the save-failed headline and shows refusal.path as the path. The painting is passed only to
// ImportRefusalText to build the reason.
ShellMessage ImportRefusedMessage(const std::string& painting, const ImportRefusal& refusal,
                                  Language language) {
  return {kAppTitle,
          std::string(kSaveFailed) + "\n" + ShownName(refusal.path) + "\n" +
              ImportRefusalText(refusal, painting, language),
          MessageIcon::kError, ""};
}
