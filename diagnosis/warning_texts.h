#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "messages/language.h"

// Every sentence of the diagnosis that a user reads, as an id into one table of English templates
// whose {name} placeholders take the message's arguments. Rules make messages; only MessageText
// makes text, through the user's catalogue (po/*.po, keyed by these templates), so the table is
// the one place to reword and the catalogues the one place to translate.
enum class MessageId {
  // Warnings, one line each.
  kNotUsed,
  kEmptyPieceUsed,
  kBlinkSetMissingFrame,
  kBlinkSetMissingFrames,
  kDroppedBlinkPreview,
  kMissingLayer,
  kMissingLayerNearName,
  kCaseDifferingGroupOne,
  kCaseDifferingGroupMany,
  kSlotConflict,
  kNoBase,
  kMissingMouthShapes,
  kSizeDiffers,
  kSizesCounted,
  kUnreadable,
  kFolderNameOutsideDocument,
  kNameOutsideDocument,
  kDocumentElsewhere,
  kPreviewCopy,
  kNameLeftOut,
  kShiftJisNameLeftOut,
  kNotAFileFolder,
  kNotAFileNamedPipe,
  kNotAFileDevice,
  kNotAFileSocket,
  kNotAFileDanglingLink,
  kNotAFileOther,
  kMoreNotFiles,
  // Why a file is not used.
  kEmptyPiece,
  kSeparatorSlip,
  kFullWidthWord,
  kCaseOfWord,
  kNotAWord,
  kNotAGroupWord,
  // Pieces of the sentences above.
  kBeforeFirstSeparator,
  kBetweenSeparators,
  kAfterLastSeparator,
  kLayerWord,
  kEyeGroupWord,
  kMouthGroupWord,
  kEyeStateWord,
  kMouthShapeWord,
  kALayerWord,
  kAnEyeStateWord,
  kAMouthShapeWord,
  kBlinkSet,
  kDarkBlinkSet,
  kLipFlapSet,
  kTheSet,
  kFirstSizeCountOne,
  kFirstSizeCountMany,
  kNextSizeCountOne,
  kNextSizeCountMany,
  kListAnd,
  // The roles of a variation's pictures in the check report.
  kVariationPreview,
  kVariationLayer,
};

// An argument's value is text as it is shown: a name, a number, or a piece already rendered in the
// same language as the message.
struct DiagnosisArg {
  std::string_view name;
  std::string value;
};

struct DiagnosisMessage {
  MessageId id;
  std::vector<DiagnosisArg> args;
};

// The English template of id, with its {name} placeholders: the msgid of its translations.
std::string_view TemplateOf(MessageId id);

// The message in language: its template's text there with every {name} replaced by the argument
// of that name.
std::string MessageText(const DiagnosisMessage& message, Language language);
std::string MessageText(MessageId id, Language language,
                        std::initializer_list<DiagnosisArg> args = {});

// The items joined by the language's comma, and the last two by its "and" in JoinWithAnd.
std::string JoinWithCommas(const std::vector<std::string>& items, Language language);
std::string JoinWithAnd(const std::vector<std::string>& items, Language language);
