/*
 * Turns a MessageId and its named arguments into text in the user's language. kTemplates holds one
 * English template per id, in id order, and a compile-time check enforces that order. TemplateIn
 * translates the whole table once per language into a static array, and Render walks the template,
 * copying literal text and replacing each {name} with the argument of that name. MessageText feeds
 * Render, and the join helpers build list pieces with the translated comma and the kListAnd
 * template.
 */
#include "diagnosis/warning_texts.h"

#include <array>

#include "messages/translate.h"

namespace {

// The id sits beside its text only so that TemplatesFollowTheIds can check the order. Lookups
// index the table by id directly.
struct MessageTemplate {
  MessageId id;
  std::string_view text;
};

using enum MessageId;

// clang-format off
constexpr MessageTemplate kTemplates[] = {
    {kNotUsed,                   "{file} is not used: {reason}"},
    {kEmptyPieceUsed,            "{file} has an empty piece {place}, so the document takes it as {uses}"},
    {kBlinkSetMissingFrame,      "the {set} set is incomplete, so there is no {set}: the {frames} frame is missing (found: {files})"},
    {kBlinkSetMissingFrames,     "the {set} set is incomplete, so there is no {set}: the {frames} frames are missing (found: {files})"},
    {kDroppedBlinkPreview,       "{file} previews the {set}, but the {set} set is incomplete, so it has no trigger"},
    {kMissingLayer,              "the variation {variation} ({file}) has no layer file {layer}"},
    {kMissingLayerNearName,      "the variation {variation} ({file}) has no layer file {layer} ({near} differs in letter case)"},
    {kCaseDifferingGroupOne,     "group words \"{kept}\" and \"{word}\" differ only in letter case: only \"{kept}\" gets a set, so {lost} gets no place in it"},
    {kCaseDifferingGroupMany,    "group words \"{kept}\" and \"{word}\" differ only in letter case: only \"{kept}\" gets a set, so {lost} get no place in it"},
    {kSlotConflict,              "several files select the {role}: {files}; {winner} won (the last in scan order)"},
    {kNoBase,                    "no base image: no one-piece name with a base word ({words})"},
    {kMissingMouthShapes,        "missing mouth shapes: {shapes}"},
    {kSizeDiffers,               "{file} is {size}, the base image {base} is {base_size}"},
    {kSizesCounted,              "{counts}, the base image {base} is {base_size}"},
    {kUnreadable,                "{file} cannot be read: {reason}"},
    {kFolderNameOutsideDocument, "the folder name cannot go into the document: {reason}"},
    {kNameOutsideDocument,       "{file} cannot go into the document: {reason}"},
    {kDocumentElsewhere,         "the document goes into {folder}, but its image paths ({title}/...) are relative to the folder's parent {parent}, so a player will not find them from there"},
    {kPreviewCopy,               "{file} is a second preview of {variation} ({kept} came first), so it adds no choice: a copy? delete or rename it"},
    {kNameLeftOut,               "{file} is left out of the document, whose text cannot carry its name: {reason}; rename it"},
    {kShiftJisNameLeftOut,       "{file} is left out of the document: it looks like the Shift_JIS name {sjis} (not UTF-8); rename it"},
    {kNotAFileFolder,            "{file} is a folder, not a picture"},
    {kNotAFileNamedPipe,         "{file} is a named pipe, not a picture"},
    {kNotAFileDevice,            "{file} is a device, not a picture"},
    {kNotAFileSocket,            "{file} is a socket, not a picture"},
    {kNotAFileDanglingLink,      "{file} is a link that leads nowhere, not a picture"},
    {kNotAFileOther,             "{file} is not a regular file, so it is not read as a picture"},
    {kMoreNotFiles,              "... and {count} more like these"},
    {kEmptyPiece,                "it has an empty piece {place}"},
    {kSeparatorSlip,             "pieces are joined with \"_\", not \"{slip}\": name it {name}"},
    {kFullWidthWord,             "\"{piece}\" has full-width characters where the {what} \"{word}\" has ASCII ones"},
    {kCaseOfWord,                "\"{piece}\" differs only in letter case from the {what} \"{word}\""},
    {kNotAWord,                  "\"{piece}\" is not {place} ({words})"},
    {kNotAGroupWord,             "\"{piece}\" is not an eye or mouth word ({words}), and no preview picture {variation}_*.png makes it a variation layer"},
    {kBeforeFirstSeparator,      "before the first \"_\""},
    {kBetweenSeparators,         "between two \"_\""},
    {kAfterLastSeparator,        "after the last \"_\""},
    {kLayerWord,                 "{role} word"},
    {kEyeGroupWord,              "eye word"},
    {kMouthGroupWord,            "mouth word"},
    {kEyeStateWord,              "eye state word"},
    {kMouthShapeWord,            "mouth shape word"},
    {kALayerWord,                "a base or fore word"},
    {kAnEyeStateWord,            "an eye state word"},
    {kAMouthShapeWord,           "a mouth shape word"},
    {kBlinkSet,                  "blink"},
    {kDarkBlinkSet,              "dark blink"},
    {kLipFlapSet,                "lip flap"},
    {kTheSet,                    "the {set}"},
    {kFirstSizeCountOne,         "{count} picture is {size}"},
    {kFirstSizeCountMany,        "{count} pictures are {size}"},
    {kNextSizeCountOne,          "{count} is {size}"},
    {kNextSizeCountMany,         "{count} are {size}"},
    {kListAnd,                   " and "},
    {kVariationPreview,          "variation preview {variation}"},
    {kVariationLayer,            "variation layer {variation}"},
};
// clang-format on

constexpr bool TemplatesFollowTheIds() {
  // The loop rejects a gap or a reordering, and the final line requires kVariationLayer to be the
  // table's last entry. Together they let TemplateIn and TemplateOf index the table by id alone.
  for (size_t i = 0; i < std::size(kTemplates); ++i) {
    if (static_cast<size_t>(kTemplates[i].id) != i) return false;
  }
  return static_cast<size_t>(kVariationLayer) + 1 == std::size(kTemplates);
}
static_assert(TemplatesFollowTheIds(), "one template per MessageId, in the order of the ids");

// The templates in one language, looked up once: a folder may give a warning a file.
using TemplateTexts = std::array<std::string_view, std::size(kTemplates)>;

// Translates every template once, so rendering a warning costs an array lookup and no catalogue
// search.
TemplateTexts TemplatesIn(Language language) {
  TemplateTexts texts;
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = Translate(language, kTemplates[i].text);
  return texts;
}

// Both arrays are built on the first call, and C++ makes the initialisation of function-local
// statics thread-safe. Any language other than kJapanese gets the English texts.
std::string_view TemplateIn(MessageId id, Language language) {
  static const TemplateTexts japanese = TemplatesIn(Language::kJapanese);
  static const TemplateTexts english = TemplatesIn(Language::kEnglish);
  return (language == Language::kJapanese ? japanese : english)[static_cast<size_t>(id)];
}

// Example: "{file} is not used: {reason}" with file=x.png and reason=?. The braces at 0 and 5 give
// "file", so x.png is appended and i becomes 6. The text up to the next '{' at 20 is copied, the
// braces at 20 and 27 give "reason", and i becomes 28, the end. The result is "x.png is not used:
// ?".
std::string Render(MessageId id, Language language, const DiagnosisArg* args, size_t count) {
  const std::string_view text = TemplateIn(id, language);
  std::string out;
  // The extra 32 bytes are only a hint, since arguments may make the string grow past them.
  out.reserve(text.size() + 32);
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('{', i);
    // With no '{' left, close is npos too, so the rest is copied whole. A '{' that has no '}'
    // after it is also copied literally.
    const size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    out += text.substr(i, open - i);
    const std::string_view name = text.substr(open + 1, close - open - 1);
    // A linear search in which the first argument with the name wins. A placeholder that no
    // argument matches renders as nothing, which the well-formedness test relies on.
    for (size_t k = 0; k < count; ++k) {
      if (args[k].name == name) {
        out += args[k].value;
        break;
      }
    }
    // Argument values are appended and never re-scanned, so braces inside a value stay as they
    // are.
    i = close + 1;
  }
  return out;
}

}  // namespace

// The untranslated English text, which serves as the catalogue key of its translations.
std::string_view TemplateOf(MessageId id) { return kTemplates[static_cast<size_t>(id)].text; }

std::string MessageText(const DiagnosisMessage& message, Language language) {
  return Render(message.id, language, message.args.data(), message.args.size());
}

std::string MessageText(MessageId id, Language language, std::initializer_list<DiagnosisArg> args) {
  return Render(id, language, args.begin(), args.size());
}

// The conjunction goes before the last item and the comma between the others. For example,
// {"open", "thin", "close"} gives "open, thin and close". One item gets no separator, and an empty
// list gives "".
std::string JoinWithAnd(const std::vector<std::string>& items, Language language) {
  const std::string_view comma = Translate(language, ", ");
  // "and" comes from the template table, so it is translated through the same catalogue as the
  // warnings, and Japanese gives "と" with no spaces.
  const std::string_view conjunction = TemplateIn(MessageId::kListAnd, language);
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? conjunction : comma;
    text += items[i];
  }
  return text;
}

// Every join is the comma, so the result differs from JoinWithAnd only before the last item.
std::string JoinWithCommas(const std::vector<std::string>& items, Language language) {
  const std::string_view comma = Translate(language, ", ");
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += comma;
    text += items[i];
  }
  return text;
}
