/*
 * Writes the fixed blink and lip-flap elements and their Triggers. The blink Animations and
 * lip-flap Set are written into Images wherever their group word is set, and their Triggers are
 * written only where a preview is also set, so an animation can exist without being selectable.
 * Frame names come from AutoFrameName, the same composition that gives the automatic image entries
 * their names.
 */
#include "document/fixed_triggers.h"

#include <string>

#include "catalog/composed_names.h"
#include "catalog/part_name.h"
#include "document/document_elements.h"
#include "document/document_texts.h"

using namespace document_texts;

void AddBlinkAnimation(const TPartCatalog& catalog, XmlWriter& xml, BlinkSet set) {
  // The set picks the whole field family at once, so the dark set reads only the DarkEye fields;
  // the references bind to catalogue members, which must outlive the call.
  const bool dark = set == BlinkSet::kDark;
  const std::string& group = dark ? catalog.DarkEyeGroup : catalog.EyeGroup;
  const std::string& open = dark ? catalog.DarkEyeOpen : catalog.EyeOpen;
  const std::string& thin = dark ? catalog.DarkEyeThin : catalog.EyeThin;
  const std::string& close = dark ? catalog.DarkEyeClose : catalog.EyeClose;

  xml.StartElement(kAnimationElement);
  xml.Attribute(kNameAttribute, BlinkAnimationName(group, dark));
  xml.Attribute(kSizeAttribute, catalog.SizeText);
  xml.Attribute(kTriggerAttribute, dark ? kDarkBlinkTriggerName : kBlinkTriggerName);
  xml.Attribute(kCountAttribute, kAnimationCount);
  xml.Attribute(kIntervalAttribute, kAnimationInterval);

  // Every frame takes the group word of the close image. When a set mixes spellings of the eye
  // word (eye_open.png with 目_閉目.png), a frame may so name an entry that is not there: names
  // are composed, never looked up.
  const std::string_view frame_group = SplitPartName(close).first;
  const std::string open_name = AutoFrameName(frame_group, SplitPartName(open).second);
  const std::string thin_name = AutoFrameName(frame_group, SplitPartName(thin).second);
  const std::string close_name = AutoFrameName(frame_group, SplitPartName(close).second);
  // The five references in index order are open, thin, close, thin, open, so thin_name and
  // open_name are each referenced twice.
  AddImageRef(xml, 0, open_name);
  AddImageRef(xml, 8, thin_name);
  AddImageRef(xml, 9, close_name);
  AddImageRef(xml, 10, thin_name);
  AddImageRef(xml, 11, open_name);
  xml.EndElement();
}

void AddLipFlapSet(const TPartCatalog& catalog, XmlWriter& xml) {
  xml.StartElement(kSetElement);
  xml.Attribute(kNameAttribute, LipFlapSetName(catalog.MouthGroup));
  xml.Attribute(kTriggerAttribute, kLipFlapTriggerName);
  xml.Attribute(kSizeAttribute, catalog.SizeText);
  xml.Attribute(kCountAttribute, kLipFlapCount);
  AddImageRef(xml, 0, kMouthReference);
  xml.EndElement();
}

void WriteFixedAnimations(const TPartCatalog& catalog, XmlWriter& xml) {
  // The dark set is tested after the normal one, so when both exist its Animation follows the
  // normal one in Images, ahead of the lip-flap Set.
  if (!catalog.EyeGroup.empty()) AddBlinkAnimation(catalog, xml, BlinkSet::kNormal);
  if (!catalog.DarkEyeGroup.empty()) AddBlinkAnimation(catalog, xml, BlinkSet::kDark);
  if (!catalog.MouthGroup.empty()) AddLipFlapSet(catalog, xml);
}

void WriteFixedTriggers(const TPartCatalog& catalog, XmlWriter& xml) {
  // Both the group word and a preview are needed; a set without a preview still has its animation
  // from WriteFixedAnimations but gets no Trigger here.
  if (!catalog.EyeGroup.empty() && !catalog.EyePreview.empty()) {
    AddTrigger(xml, kBlinkTriggerName, catalog.EyeGroup, catalog.EyePreview, true);
  }
  if (!catalog.DarkEyeGroup.empty() && !catalog.DarkEyePreview.empty()) {
    // The dark blink is the default only when there is no normal blink to be it.
    AddTrigger(xml, kDarkBlinkTriggerName, catalog.DarkEyeGroup, catalog.DarkEyePreview,
               catalog.EyeGroup.empty());
  }
  // Like the normal blink, the lip-flap trigger passes true unconditionally, unlike the dark blink
  // above.
  if (!catalog.MouthGroup.empty() && !catalog.MouthPreview.empty()) {
    AddTrigger(xml, kLipFlapTriggerName, catalog.MouthGroup, catalog.MouthPreview, true);
  }
}
