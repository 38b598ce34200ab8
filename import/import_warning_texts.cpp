#include "import/import_warning_texts.h"

#include "diagnosis/shown_name.h"
#include "messages/message_catalog.h"

namespace {

// Layer names are the painting's text: they may hold line breaks and control characters, shown
// escaped as file names are.
std::string ImportWarningText(const ImportWarning& warning, Language language) {
  const std::string layer = ShownName(warning.layer);
  const std::string other = ShownName(warning.other);
  switch (warning.kind) {
    case ImportWarning::Kind::kMovedChangesPicture:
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
      return Message(language,
                     "the painting shows {layer}, but {default} is the default choice of its group",
                     {{"layer", layer}, {"default", other}});
    case ImportWarning::Kind::kSamePart:
      return Message(language, "{layer} gives the part {part} again: only the topmost one is used",
                     {{"layer", layer}, {"part", other + ".png"}});
    case ImportWarning::Kind::kNoParts:
      return Message(language, "no layer is a part: every layer is merged into the base layer");
  }
  return {};
}

}  // namespace

std::vector<std::string> ImportWarningTexts(const LayeredFile& file, const ImportPlan& plan,
                                            Language language) {
  std::vector<std::string> texts;
  for (const LayeredWarning& warning : file.warnings) {
    texts.push_back(ShownName(TranslateMadeText(language, warning.message)));
  }
  for (const ImportWarning& warning : plan.warnings) {
    texts.push_back(ImportWarningText(warning, language));
  }
  return texts;
}
