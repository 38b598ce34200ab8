#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Every sentence of the diagnosis that a user reads, as an id into one table of templates whose
// {name} placeholders take the message's arguments. Rules make messages; only MessageText makes
// text, so the table is the one place to reword or translate.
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

struct MessageArg {
  std::string_view name;
  std::string value;
};

struct Message {
  MessageId id;
  std::vector<MessageArg> args;
};

// The English template of id, with its {name} placeholders: the msgid of its translations.
std::string_view TemplateOf(MessageId id);

// The message in English: its template with every {name} replaced by the argument of that name.
std::string MessageText(const Message& message);
std::string MessageText(MessageId id, std::initializer_list<MessageArg> args = {});

// The items joined by ", ", and the last two by the table's "and" in JoinWithAnd.
std::string JoinWithCommas(const std::vector<std::string>& items);
std::string JoinWithAnd(const std::vector<std::string>& items);
