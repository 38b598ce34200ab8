/*
 * Tests the trigger and set steps together. Each test fills a TPartCatalog by hand, writes Images
 * and Triggers through the document's top-level writers, and compares what follows the layer
 * images with expected XML. The cases cover a blink without a preview, a dark blink standing alone
 * as the default, which state words make a variation trigger the default, exact group matching
 * with an empty group word, root sets with and without back and fore, and blink frames named after
 * the close image's group word.
 */
#include <gtest/gtest.h>

#include "document/config_document.h"
#include "document/fixed_triggers.h"
#include "document/image_entries.h"
#include "document/variations.h"
#include "test_support/document_text.h"

namespace {

// What the trigger and set steps add to Images and to Triggers (the layer images left out).
struct Written {
  std::string images;
  std::string triggers;
};

// The layer images are written on their own first; checking that they are a prefix of Images lets
// the rest be compared alone, so the expected texts need not repeat the layer entries.
Written WriteTriggersAndSets(const TPartCatalog& catalog) {
  const std::string layers =
      WrittenXml([&catalog](XmlWriter& xml) { WriteLayerImages(catalog, xml); });
  const std::string images = WrittenXml([&catalog](XmlWriter& xml) { WriteImages(catalog, xml); });
  EXPECT_EQ(images.substr(0, layers.size()), layers);
  return {images.substr(layers.size()),
          WrittenXml([&catalog](XmlWriter& xml) { WriteTriggers(catalog, xml); })};
}

// Paths sit in folder "c" with the state words 開目, 薄目 and 閉目 after the group word, filling the
// three slots AddBlinkAnimation reads.
void SetEyes(TPartCatalog& catalog, const std::string& group) {
  catalog.EyeGroup = group;
  catalog.slot(Slot::kEyeOpen) = "c/" + group + "_開目.png";
  catalog.slot(Slot::kEyeThin) = "c/" + group + "_薄目.png";
  catalog.slot(Slot::kEyeClose) = "c/" + group + "_閉目.png";
}

// The dark close image has no (暗) mark, so with the same group word both sets name the same
// closed-eye frame.
void SetDarkEyes(TPartCatalog& catalog, const std::string& group) {
  catalog.DarkEyeGroup = group;
  catalog.slot(Slot::kDarkEyeOpen) = "c/" + group + "_開目(暗).png";
  catalog.slot(Slot::kDarkEyeThin) = "c/" + group + "_薄目(暗).png";
  catalog.slot(Slot::kDarkEyeClose) = "c/" + group + "_閉目.png";
}

// A blink reference keeps its index when its item is left out for want of a preview, and the
// dark blink is no default while there is a normal one. Empty SizeText: empty size attributes.
TEST(TriggersAndSetsTest, BlinkWithoutPreviewIsAnimatedButNotSelectable) {
  TPartCatalog catalog;
  catalog.Title = "c";
  // Both sets share the group word 目, so its Set gets two automatic references at indices 0 and 1,
  // ahead of the variation at 2.
  SetEyes(catalog, "目");
  SetDarkEyes(catalog, "目");
  // Only the dark set gets a preview: the normal blink is animated but gets neither Trigger nor
  // Item.
  catalog.slot(Slot::kDarkBlinkPreview) = "c/目_開目(暗)_p.png";
  // This single trigger image gives the variation 目_開目(暗), with state word 開目(暗), seen in both
  // expected texts.
  catalog.TriggerImages = {"c/目_開目(暗)_p.png"};
  catalog.Groups.Add("目");

  const Written written = WriteTriggersAndSets(catalog);
  // The dark Animation's index 9 is auto_目_閉目, the same name the normal one uses, since both close
  // slots hold the same path.
  ExpectSameXml(written.images, Joined(R"xml(
<Animation name="目_自動" size="" trigger="瞬き" count="33" interval="0.15">
<Image index="0" imageName="auto_目_開目"/>
<Image index="8" imageName="auto_目_薄目"/>
<Image index="9" imageName="auto_目_閉目"/>
<Image index="10" imageName="auto_目_薄目"/>
<Image index="11" imageName="auto_目_開目"/>
</Animation>
<Animation name="目_自動(暗)" size="" trigger="瞬き(暗)" count="33" interval="0.15">
<Image index="0" imageName="auto_目_開目(暗)"/>
<Image index="8" imageName="auto_目_薄目(暗)"/>
<Image index="9" imageName="auto_目_閉目"/>
<Image index="10" imageName="auto_目_薄目(暗)"/>
<Image index="11" imageName="auto_目_開目(暗)"/>
</Animation>
<Image name="目_開目(暗)" path="c/目_開目(暗).png" trigger="開目(暗)"/>
<Set name="目_set" size="" count="3">
<Image index="0" imageName="目_自動"/>
<Image index="1" imageName="目_自動(暗)"/>
<Image index="2" imageName="目_開目(暗)"/>
</Set>
<Set name="root" size="" count="1">
<Image index="0" imageName="目_set"/>
</Set>)xml"));
  // No default="on" on the dark blink: EyeGroup is set, so WriteFixedTriggers passes false for it.
  ExpectSameXml(written.triggers, Joined(R"xml(
<Trigger name="瞬き(暗)" group="目" preview="c/目_開目(暗)_p.png"/>
<Trigger name="開目(暗)" group="目" preview="c/目_開目(暗)_p.png"/>
<Selection>
<Item Trigger="瞬き(暗)"/>
<Item Trigger="開目(暗)"/>
</Selection>)xml"));
}

// Without a normal blink set the dark blink is the default. A mouth group without a preview and
// without variations gets its lip-flap set and reference, no trigger and an empty selection.
TEST(TriggersAndSetsTest, DarkBlinkAloneIsDefaultAndMouthWithoutPreviewHasNoItem) {
  TPartCatalog catalog;
  catalog.Title = "c";
  // SizeText "1,2" reappears in every size attribute that follows.
  catalog.SizeText = "1,2";
  catalog.slot(Slot::kBase) = "c/base.png";
  SetDarkEyes(catalog, "eye");
  catalog.slot(Slot::kDarkBlinkPreview) = "c/eye_dark_p.png";
  // The mouth group has no preview, so its lip-flap Set and reference are written but no Trigger.
  catalog.MouthGroup = "mouth";
  catalog.TriggerImages = {"c/eye_dark_p.png"};
  catalog.Groups.Add("eye");
  catalog.Groups.Add("mouth");

  const Written written = WriteTriggersAndSets(catalog);
  // The last, empty Selection belongs to "mouth": its only automatic reference has an empty
  // trigger and it has no variations.
  ExpectSameXml(written.triggers, Joined(R"xml(
<Trigger name="瞬き(暗)" group="eye" preview="c/eye_dark_p.png" default="on"/>
<Trigger name="dark" group="eye" preview="c/eye_dark_p.png"/>
<Selection>
<Item Trigger="瞬き(暗)"/>
<Item Trigger="dark"/>
</Selection>
<Selection/>)xml"));
  // Cutting at the first "<Set" drops the blink Animation. The expected text then shows the order
  // of Images: lip-flap Set, variation entries, group Sets, root.
  const std::string sets = written.images.substr(written.images.find("<Set"));
  ExpectSameXml(sets, Joined(R"xml(
<Set name="mouth_自動" trigger="口パク" size="1,2" count="1">
<Image index="0" imageName="mouth"/>
</Set>
<Image name="eye_dark" size="1,2" path="c/eye_dark.png" trigger="dark"/>
<Set name="eye_set" size="1,2" count="2">
<Image index="0" imageName="eye_自動(暗)"/>
<Image index="1" imageName="eye_dark"/>
</Set>
<Set name="mouth_set" size="1,2" count="1">
<Image index="0" imageName="mouth_自動"/>
</Set>
<Set name="root" size="1,2" count="3">
<Image index="0" imageName="back"/>
<Image index="1" imageName="eye_set"/>
<Image index="2" imageName="mouth_set"/>
</Set>)xml"));
}

// Only the exact state words 通常, normal, 濃頬 and 中 make a default, and only in a group other than
// the eye, dark-eye and mouth groups. Changed case, a trailing space, another word, or a preview
// in 目, 口 or 暗 gives none.
TEST(TriggersAndSetsTest, DefaultStateWordsMakeDefaultsOutsideTheEyeAndMouthGroups) {
  const struct {
    const char* preview;
    bool is_default;
  } cases[] = {
      {"c/眉_通常_p.png", true},    {"c/眉_normal_p.png", true},  {"c/眉_濃頬_p.png", true},
      {"c/眉_中_p.png", true},      {"c/眉_Normal_p.png", false}, {"c/眉_NORMAL_p.png", false},
      {"c/眉_通常 _p.png", false},  {"c/眉_怒り_p.png", false},   {"c/目_通常_p.png", false},
      {"c/口_normal_p.png", false}, {"c/暗_通常_p.png", false},   {"c/_通常_p.png", false},
  };
  for (const auto& c : cases) {
    TPartCatalog catalog;
    SetEyes(catalog, "目");
    SetDarkEyes(catalog, "暗");  // not what a scan gives, but it shows the dark group's own test
    catalog.MouthGroup = "口";
    // For the empty group word the eye group word is cleared too, so the two are equal; the case
    // expects no default.
    if (std::string_view(c.preview) == "c/_通常_p.png") catalog.EyeGroup.clear();
    catalog.TriggerImages = {c.preview};
    // Only WriteVariationTriggers runs, so the output holds just this one variation's trigger and
    // the search looks at that alone.
    const std::string trigger = WrittenXml([&catalog](XmlWriter& xml) {
      WriteVariationTriggers(catalog, SplitVariations(catalog), xml);
    });
    // The leading space keeps the match to an attribute of the element.
    EXPECT_EQ(trigger.find(" default=\"on\"") != std::string::npos, c.is_default) << c.preview;
  }
}

// Groups holds one spelling; its set takes only the variations spelled exactly so, in list
// order, while every variation keeps its entry and trigger. An empty group word (a name that
// starts with "_") gets no references to "_自動" sets that nothing writes.
TEST(TriggersAndSetsTest, GroupSetsTakeExactlyTheirOwnVariations) {
  // The last two previews both give brow_c, so two entries and two triggers with the same name are
  // written.
  TPartCatalog catalog;
  catalog.Title = "c";
  catalog.TriggerImages = {"c/brow_a_p.png", "c/Brow_b_p.png", "c/_x_p.png", "c/brow_c_p.png",
                           "c/brow_c_q.png"};
  // Adding "Brow" after "brow" leaves Groups with one spelling, as the root's count of 2 shows, so
  // Brow_b has an entry and a trigger but belongs to no set.
  catalog.Groups.Add("brow");
  catalog.Groups.Add("Brow");
  catalog.Groups.Add("");

  const Written written = WriteTriggersAndSets(catalog);
  // _set holds only _x, count 1: the empty word gets no automatic references.
  ExpectSameXml(written.images, Joined(R"xml(
<Image name="brow_a" path="c/brow_a.png" trigger="a"/>
<Image name="Brow_b" path="c/Brow_b.png" trigger="b"/>
<Image name="_x" path="c/_x.png" trigger="x"/>
<Image name="brow_c" path="c/brow_c.png" trigger="c"/>
<Image name="brow_c" path="c/brow_c.png" trigger="c"/>
<Set name="brow_set" size="" count="3">
<Image index="0" imageName="brow_a"/>
<Image index="1" imageName="brow_c"/>
<Image index="2" imageName="brow_c"/>
</Set>
<Set name="_set" size="" count="1">
<Image index="0" imageName="_x"/>
</Set>
<Set name="root" size="" count="2">
<Image index="0" imageName="brow_set"/>
<Image index="1" imageName="_set"/>
</Set>)xml"));
  ExpectSameXml(written.triggers, Joined(R"xml(
<Trigger name="a" group="brow" preview="c/brow_a_p.png"/>
<Trigger name="b" group="Brow" preview="c/Brow_b_p.png"/>
<Trigger name="x" group="" preview="c/_x_p.png"/>
<Trigger name="c" group="brow" preview="c/brow_c_p.png"/>
<Trigger name="c" group="brow" preview="c/brow_c_q.png"/>
<Selection>
<Item Trigger="a"/>
<Item Trigger="c"/>
<Item Trigger="c"/>
</Selection>
<Selection>
<Item Trigger="x"/>
</Selection>)xml"));
}

TEST(TriggersAndSetsTest, RootSetStacksBackGroupsAndFore) {
  const struct {
    bool base, fore;
    const char* root;
  } cases[] = {
      {false, false, R"(<Set name="root" size="" count="0"/>)"},
      {true, false,
       R"(<Set name="root" size="" count="1"><Image index="0" imageName="back"/></Set>)"},
      {false, true,
       R"(<Set name="root" size="" count="1"><Image index="0" imageName="fore"/></Set>)"},
      {true, true,
       R"(<Set name="root" size="" count="2"><Image index="0" imageName="back"/>)"
       R"(<Image index="1" imageName="fore"/></Set>)"},
  };
  // With no groups, Triggers stays empty and Images holds only the root Set, sized by the empty
  // SizeText.
  for (const auto& c : cases) {
    TPartCatalog catalog;
    if (c.base) catalog.slot(Slot::kBase) = "c/base.png";
    if (c.fore) catalog.slot(Slot::kFore) = "c/fore.png";
    const Written written = WriteTriggersAndSets(catalog);
    // The expected roots are single-line strings, so an exact comparison suffices here.
    EXPECT_EQ(written.images, c.root);
    EXPECT_EQ(written.triggers, "");
  }
}

// The frames take the group word of the close image, whatever the open and thin images carry.
TEST(TriggersAndSetsTest, BlinkFramesUseTheCloseImagesGroupWord) {
  // The open image has no 目 group word, yet its frame is still named under the close image's group
  // word.
  TPartCatalog catalog;
  catalog.EyeGroup = "目";
  catalog.slot(Slot::kEyeOpen) = "c/eye_open.png";
  catalog.slot(Slot::kEyeThin) = "c/目_薄目.png";
  catalog.slot(Slot::kEyeClose) = "c/目_閉目.png";
  const std::string images = WrittenXml(
      [&catalog](XmlWriter& xml) { AddBlinkAnimation(catalog, xml, BlinkSet::kNormal); });
  // The open frame becomes auto_目_open: 目 from the close path joined with the state word of
  // eye_open.png.
  ExpectSameXml(images, Joined(R"xml(
<Animation name="目_自動" size="" trigger="瞬き" count="33" interval="0.15">
<Image index="0" imageName="auto_目_open"/>
<Image index="8" imageName="auto_目_薄目"/>
<Image index="9" imageName="auto_目_閉目"/>
<Image index="10" imageName="auto_目_薄目"/>
<Image index="11" imageName="auto_目_open"/>
</Animation>)xml"));
}

}  // namespace
