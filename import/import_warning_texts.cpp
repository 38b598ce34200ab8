/*
 * Turns the warnings gathered while reading a layered painting and while planning its import into
 * one sentence each, in the chosen language. ImportWarningTexts first renders each reader warning,
 * then hands each plan warning to ImportWarningText. ImportWarningText switches on the warning's
 * kind and fills a catalog message's placeholders from the warning's layer, other, words, missing,
 * pixels, where and renamed_for fields. Layer names pass through ShownName before they go into a
 * sentence. The warnings about differing pixels share DifferingPixels to format their count and
 * rectangle.
 */
#include "import/import_warning_texts.h"

#include "diagnosis/shown_name.h"
#include "diagnosis/warning_texts.h"
#include "import/painter_words.h"
#include "messages/message_catalog.h"

namespace {

// A blink's frame as the import's warnings name it.
std::string FrameName(Slot slot, Language language) {
  // Only the five eye slots have a name here; any other slot, such as a mouth shape, gives an
  // empty string, which would then stand as an empty item in the list of frames.
  switch (slot) {
    case Slot::kEyeOpen:
      return Message(language, "open frame");
    case Slot::kEyeThin:
      return Message(language, "half-closed frame");
    case Slot::kEyeClose:
      return Message(language, "closed frame");
    case Slot::kDarkEyeOpen:
      return Message(language, "open frame without highlight");
    case Slot::kDarkEyeThin:
      return Message(language, "half-closed frame without highlight");
    default:
      break;
  }
  return {};
}

// missing holds the frames the blink lacks and words the layer names to give them. The singular or
// plural sentence is chosen by the number of missing frames, not by the number of words. For
// example, missing = {kEyeThin} gives "... has no half-closed frame (a layer named ...)", while
// two missing frames are joined with JoinWithAnd.
std::string IncompleteBlinkText(const ImportWarning& warning, const std::string& layer,
                                Language language) {
  std::vector<std::string> frames;
  for (const Slot slot : warning.missing) frames.push_back(FrameName(slot, language));
  const std::string names = JoinWithCommas(warning.words, language);
  if (frames.size() == 1) {
    return Message(language,
                   "{layer} has no {frame} (a layer named {name}), so its blink gets no preview",
                   {{"layer", layer}, {"frame", frames[0]}, {"name", names}});
  }
  return Message(language,
                 "{layer} has no {frames} (layers named {names}), so its blink gets no preview",
                 {{"layer", layer}, {"frames", JoinWithAnd(frames, language)}, {"names", names}});
}

// words holds the mouth shapes the group lacks. One word picks the singular sentence; any other
// count, including zero, picks the plural one.
std::string MissingShapesText(const ImportWarning& warning, const std::string& layer,
                              Language language) {
  const std::string shapes = JoinWithCommas(warning.words, language);
  if (warning.words.size() == 1) {
    return Message(language, "{group} has no layer for the mouth shape {shape}",
                   {{"group", layer}, {"shape", shapes}});
  }
  return Message(language, "{group} has no layers for the mouth shapes {shapes}",
                 {{"group", layer}, {"shapes", shapes}});
}

// file is the name the part is actually written under. The case names why the layer's own name
// could not be used.
std::string RenamedText(PartNameChange why, const std::string& layer, const std::string& file,
                        Language language) {
  switch (why) {
    case PartNameChange::kLeadingDot:
      return Message(language,
                     "{layer} is written as {file}: the folder would skip a name starting with a "
                     "dot",
                     {{"layer", layer}, {"file", file}});
    case PartNameChange::kUnderscoreInChoice:
      return Message(language,
                     "{layer} is written as {file}: the folder would read \"_\" inside a "
                     "choice's name as a preview",
                     {{"layer", layer}, {"file", file}});
    case PartNameChange::kTrailingDotOrSpace:
      return Message(language,
                     "{layer} is written as {file}: Windows drops dots and spaces at the end of a "
                     "name",
                     {{"layer", layer}, {"file", file}});
    case PartNameChange::kNothingLeft:
      return Message(language,
                     "{layer} is written as {file}: no character of its name can be in a file "
                     "name",
                     {{"layer", layer}, {"file", file}});
    case PartNameChange::kTooLong:
      return Message(language, "{layer} is written as {file}: the name is too long for a file",
                     {{"layer", layer}, {"file", file}});
    case PartNameChange::kNone:
      break;
  }
  // Reached for kNone, which has no sentence, and for any value outside the enumerators, so the
  // caller gets an empty string.
  return {};
}

// The values a warning about differing pixels names: their count, and the rectangle that
// holds them by its size and its top left.
struct DifferingPixels {
  // Each value is formatted in decimal by std::to_string, so a negative left or top keeps its
  // minus sign. Width and Height come from the rectangle itself rather than being recomputed here.
  explicit DifferingPixels(const ImportWarning& warning)
      : count(std::to_string(warning.pixels)),
        width(std::to_string(warning.where.Width())),
        height(std::to_string(warning.where.Height())),
        left(std::to_string(warning.where.left)),
        top(std::to_string(warning.where.top)) {}

  std::string count, width, height, left, top;
};

// The pixels that differ, and the rectangle that holds them.
std::string DiffersFromCompositeText(const ImportWarning& warning, Language language) {
  const DifferingPixels d(warning);
  // Empty words means no layer is blamed for the difference. Otherwise the sentence also lists the
  // raw names held in words.
  if (warning.words.empty()) {
    return Message(language,
                   "the picture the painting stores of itself differs from its layers as the "
                   "import draws them in {count} pixels, within {width}x{height} at {left},{top}",
                   {{"count", d.count},
                    {"width", d.width},
                    {"height", d.height},
                    {"left", d.left},
                    {"top", d.top}});
  }
  std::vector<std::string> layers;
  // These names come straight from the warning, not from ImportWarningText's already shown layer
  // and other, so each one is escaped here.
  for (const std::string& layer : warning.words) layers.push_back(ShownName(layer));
  return Message(language,
                 "the picture the painting stores of itself differs from its layers as the "
                 "import draws them in {count} pixels, within {width}x{height} at "
                 "{left},{top}: the import does not draw everything of {layers}",
                 {{"count", d.count},
                  {"width", d.width},
                  {"height", d.height},
                  {"left", d.left},
                  {"top", d.top},
                  {"layers", JoinWithCommas(layers, language)}});
}

// The document draws layer over other, which the painting paints under it.
std::string StackedOtherwiseText(const ImportWarning& warning, const std::string& layer,
                                 const std::string& other, Language language) {
  const DifferingPixels d(warning);
  return Message(language,
                 "{layer} is painted under {other}, but the document draws it over {other}, so "
                 "{count} pixels of the character differ from the painting, within "
                 "{width}x{height} at {left},{top}: move {layer} above {other} in the painting",
                 {{"layer", layer},
                  {"other", other},
                  {"count", d.count},
                  {"width", d.width},
                  {"height", d.height},
                  {"left", d.left},
                  {"top", d.top}});
}

// The document shows other (or nothing, when other is empty) where the painting shows layer.
std::string NotDefaultShownText(const ImportWarning& warning, const std::string& layer,
                                const std::string& other, Language language) {
  const DifferingPixels d(warning);
  std::vector<std::string> default_words;
  // DefaultChoiceWords yields views, which are copied into strings so they can be joined like the
  // other word lists.
  for (const std::string_view word : DefaultChoiceWords()) default_words.emplace_back(word);
  const std::string words = JoinWithCommas(default_words, language);
  // The raw other field is tested, not its shown form: an empty other means the group has no
  // default choice, and that case gets a sentence without a {default} placeholder.
  if (warning.other.empty()) {
    return Message(language,
                   "the painting shows {layer}, but no choice of its group is named with a "
                   "default word, so the document shows none of them by default and {count} "
                   "pixels of the character differ from the painting, within {width}x{height} at "
                   "{left},{top}: name {layer} with a default word ({words})",
                   {{"layer", layer},
                    {"count", d.count},
                    {"width", d.width},
                    {"height", d.height},
                    {"left", d.left},
                    {"top", d.top},
                    {"words", words}});
  }
  return Message(language,
                 "the painting shows {layer}, but the document shows {default} by default, so "
                 "{count} pixels of the character differ from the painting, within "
                 "{width}x{height} at {left},{top}: show {default} alone in the painting, or "
                 "name {layer} with a default word ({words}) instead of {default}",
                 {{"layer", layer},
                  {"default", other},
                  {"count", d.count},
                  {"width", d.width},
                  {"height", d.height},
                  {"left", d.left},
                  {"top", d.top},
                  {"words", words}});
}

// Layer names are the painting's text: they may hold line breaks and control characters, shown
// escaped as file names are.
std::string ImportWarningText(const ImportWarning& warning, Language language) {
  // Both names are escaped once, before the dispatch; each helper that takes layer or other
  // receives these shown forms.
  const std::string layer = ShownName(warning.layer);
  const std::string other = ShownName(warning.other);
  switch (warning.kind) {
    case ImportWarning::Kind::kMovedChangesPicture:
      // Only the exact raw value "base" picks the base-layer sentence; any other value, including
      // an empty one, gives the fore-layer sentence.
      return warning.other == "base"
                 ? Message(language,
                           "{layer} lies between parts and is merged into the base layer, which "
                           "changes the picture",
                           {{"layer", layer}})
                 : Message(language,
                           "{layer} lies between parts and is merged into the fore layer, which "
                           "changes the picture",
                           {{"layer", layer}});
    case ImportWarning::Kind::kNotDefaultShown:
      return NotDefaultShownText(warning, layer, other, language);
    case ImportWarning::Kind::kSamePart:
      // other holds the part's file stem, so ".png" is added to name the file the topmost layer
      // supplies.
      return Message(language, "{layer} gives the part {part} again: only the topmost one is used",
                     {{"layer", layer}, {"part", other + ".png"}});
    case ImportWarning::Kind::kNoParts:
      return Message(language, "no layer is a part: every layer is merged into the base layer");
    case ImportWarning::Kind::kRenamed:
      // Here too other is the stem of the file the part is written under; renamed_for is read only
      // for this kind.
      return RenamedText(warning.renamed_for, layer, other + ".png", language);
    case ImportWarning::Kind::kWholePictureIsBase:
      return Message(language,
                     "the painting has no layer with pixels: its whole picture is the base "
                     "image, and there is nothing else to choose");
    case ImportWarning::Kind::kIncompleteBlink:
      return IncompleteBlinkText(warning, layer, language);
    case ImportWarning::Kind::kMissingMouthShapes:
      return MissingShapesText(warning, layer, language);
    case ImportWarning::Kind::kLooksLikeFrame:
      return Message(
          language,
          "{layer} looks like a frame of {group} but is named by none of its words "
          "({words}), so it is drawn with every frame",
          {{"layer", layer}, {"group", other}, {"words", JoinWithCommas(warning.words, language)}});
    case ImportWarning::Kind::kLooksLikeShape:
      return Message(
          language,
          "{layer} looks like a mouth shape of {group} but is named by none of its "
          "words ({words}), so it is drawn with every shape",
          {{"layer", layer}, {"group", other}, {"words", JoinWithCommas(warning.words, language)}});
    case ImportWarning::Kind::kDiffersFromComposite:
      return DiffersFromCompositeText(warning, language);
    case ImportWarning::Kind::kStackedOtherwise:
      return StackedOtherwiseText(warning, layer, other, language);
  }
  // Reached only when kind holds a value outside the listed enumerators.
  return {};
}

}  // namespace

// Reader warnings come first, in the file's order, then plan warnings in the plan's order. Each
// warning gives exactly one string.
std::vector<std::string> ImportWarningTexts(const LayeredFile& file, const ImportPlan& plan,
                                            Language language) {
  std::vector<std::string> texts;
  for (const LayeredWarning& warning : file.warnings) {
    // The whole rendered sentence passes through ShownName, so any control characters in it are
    // shown escaped, as layer names are.
    texts.push_back(ShownName(RenderMadeText(language, warning.message)));
  }
  for (const ImportWarning& warning : plan.warnings) {
    texts.push_back(ImportWarningText(warning, language));
  }
  return texts;
}
