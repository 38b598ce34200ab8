#include "document/fixed_triggers.h"

#include <string>

#include "catalog/part_name.h"
#include "document/document_elements.h"
#include "document/document_texts.h"

using namespace document_texts;

void AddBlinkAnimation(const TPartCatalog& catalog, XmlElement images, BlinkSet set) {
  const bool dark = set == BlinkSet::kDark;
  const std::string_view suffix = dark ? kDarkSuffix : "";
  const std::string& group = dark ? catalog.DarkEyeGroup : catalog.EyeGroup;
  const std::string& open = dark ? catalog.DarkEyeOpen : catalog.EyeOpen;
  const std::string& thin = dark ? catalog.DarkEyeThin : catalog.EyeThin;
  const std::string& close = dark ? catalog.DarkEyeClose : catalog.EyeClose;

  XmlElement animation = images.AppendChild("Animation");
  animation.SetAttribute("name", group + std::string(kAutoSuffix) + std::string(suffix));
  animation.SetAttribute("size", catalog.SizeText);
  animation.SetAttribute("trigger", std::string(kBlinkTrigger) + std::string(suffix));
  animation.SetAttribute("count", kAnimationCount);
  animation.SetAttribute("interval", kAnimationInterval);

  // Every frame takes the group word of the close image. When a set mixes spellings of the eye
  // word (eye_open.png with 目_閉目.png), a frame may so name an entry that is not there: names
  // are composed, never looked up.
  const std::string_view frame_group = SplitPartName(close).first;
  const auto frame_name = [frame_group](const std::string& path) {
    std::string name(kAutoFramePrefix);
    name += frame_group;
    name += '_';
    name += SplitPartName(path).second;
    return name;
  };
  const std::string open_name = frame_name(open);
  const std::string thin_name = frame_name(thin);
  const std::string close_name = frame_name(close);
  AddImageRef(animation, 0, open_name);
  AddImageRef(animation, 8, thin_name);
  AddImageRef(animation, 9, close_name);
  AddImageRef(animation, 10, thin_name);
  AddImageRef(animation, 11, open_name);
}

void AddLipFlapSet(const TPartCatalog& catalog, XmlElement images) {
  XmlElement set = images.AppendChild("Set");
  set.SetAttribute("name", catalog.MouthGroup + std::string(kAutoSuffix));
  set.SetAttribute("trigger", kLipFlapTrigger);
  set.SetAttribute("size", catalog.SizeText);
  set.SetAttribute("count", kLipFlapCount);
  AddImageRef(set, 0, kLipFlapImage);
}

void WriteFixedTriggers(const TPartCatalog& catalog, XmlElement images, XmlElement triggers) {
  if (!catalog.EyeGroup.empty()) {
    AddBlinkAnimation(catalog, images, BlinkSet::kNormal);
    if (!catalog.EyePreview.empty()) {
      AddTrigger(triggers, kBlinkTrigger, catalog.EyeGroup, catalog.EyePreview, true);
    }
  }
  if (!catalog.DarkEyeGroup.empty()) {
    AddBlinkAnimation(catalog, images, BlinkSet::kDark);
    if (!catalog.DarkEyePreview.empty()) {
      // The dark blink is the default only when there is no normal blink to be it.
      AddTrigger(triggers, std::string(kBlinkTrigger) + std::string(kDarkSuffix),
                 catalog.DarkEyeGroup, catalog.DarkEyePreview, catalog.EyeGroup.empty());
    }
  }
  if (!catalog.MouthGroup.empty()) {
    AddLipFlapSet(catalog, images);
    if (!catalog.MouthPreview.empty()) {
      AddTrigger(triggers, kLipFlapTrigger, catalog.MouthGroup, catalog.MouthPreview, true);
    }
  }
}
