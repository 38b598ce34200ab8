/*
 * Builds the group-level parts of the document: one Set per group word in Images, one Selection
 * per group word in Triggers, and the root Set that stacks them. A group's references are its
 * automatic ones first, from AutomaticReferencesOf, then its variations through VariationsByGroup.
 * The Selection walks the same two lists in the same order, so its Items follow the Set's
 * references. VariationsByGroup holds a reference to the variation list, which must outlive it.
 */
#include "document/group_sets.h"

#include <string>

#include "catalog/composed_names.h"
#include "document/document_elements.h"
#include "document/document_texts.h"

using namespace document_texts;

namespace {

// The automatic references of a group's set, in their order: the blink, the dark blink, the lip
// flap. A set's references come before its count is written, and its selection's items follow
// the same order, so both are taken from here.
struct AutomaticReference {
  std::string image_name;
  std::string_view trigger;  // empty when the selection gets no item for it (no preview)
};

std::vector<AutomaticReference> AutomaticReferencesOf(const TPartCatalog& catalog,
                                                      const std::string& word) {
  std::vector<AutomaticReference> references;
  // An empty word returns nothing even when an eye, dark-eye or mouth group word is also empty,
  // which keeps references to "_自動" sets out of every group set.
  if (word.empty()) return references;
  // The three tests are independent: a word that is both the eye and the dark-eye group gets both
  // blinks, normal first.
  if (word == catalog.EyeGroup) {
    references.push_back({BlinkAnimationName(catalog.EyeGroup, false),
                          catalog.EyePreview.empty() ? "" : kBlinkTriggerName});
  }
  if (word == catalog.DarkEyeGroup) {
    references.push_back({BlinkAnimationName(catalog.DarkEyeGroup, true),
                          catalog.DarkEyePreview.empty() ? "" : kDarkBlinkTriggerName});
  }
  if (word == catalog.MouthGroup) {
    references.push_back({LipFlapSetName(catalog.MouthGroup),
                          catalog.MouthPreview.empty() ? "" : kLipFlapTriggerName});
  }
  return references;
}

}  // namespace

// next_ starts as all kEnd, so the last variation of each chain ends it without a further write.
VariationsByGroup::VariationsByGroup(const std::vector<Variation>& variations)
    : variations_(variations), next_(variations.size(), kEnd) {
  chains_.reserve(variations.size());
  for (uint32_t i = 0; i < variations.size(); ++i) {
    // A new word gets a chain holding only i; a word seen before links its old last to i and moves
    // last on. Example: group words a, b, a give a{0, 2, 2}, b{1, 1, 1} and next_[0] = 2.
    const auto [chain, added] = chains_.try_emplace(variations[i].group(), Chain{i, i, 1});
    if (!added) {
      next_[chain->second.last] = i;
      chain->second.last = i;
      ++chain->second.count;
    }
  }
}

void WriteGroupSets(const TPartCatalog& catalog, const VariationsByGroup& variations_by_group,
                    XmlWriter& xml) {
  for (const std::string& word : catalog.Groups) {
    const std::vector<AutomaticReference> automatic = AutomaticReferencesOf(catalog, word);
    xml.StartElement(kSetElement);
    xml.Attribute(kNameAttribute, GroupSetName(word));
    xml.Attribute(kSizeAttribute, catalog.SizeText);
    // A reference takes its index even when its item is left out for want of a preview.
    const size_t count = automatic.size() + variations_by_group.CountOf(word);
    // Example: a word that is both eye groups, with one variation, gives 2 + 1 = 3.
    xml.Attribute(kCountAttribute, std::to_string(count));
    // n carries over from the automatic references into the variations, so variation indices
    // follow them.
    int n = 0;
    for (const AutomaticReference& reference : automatic) {
      AddImageRef(xml, n++, reference.image_name);
    }
    variations_by_group.ForEach(
        word, [&](const Variation& variation) { AddImageRef(xml, n++, variation.name()); });
    xml.EndElement();
  }
}

void WriteSelections(const TPartCatalog& catalog, const VariationsByGroup& variations_by_group,
                     XmlWriter& xml) {
  for (const std::string& word : catalog.Groups) {
    xml.StartElement(kSelectionElement);
    for (const AutomaticReference& reference : AutomaticReferencesOf(catalog, word)) {
      // A reference without a preview gives no Item, so Items keep the Set's order but not its
      // positions.
      if (!reference.trigger.empty()) AddItem(xml, reference.trigger);
    }
    variations_by_group.ForEach(
        word, [&](const Variation& variation) { AddItem(xml, variation.state()); });
    xml.EndElement();
  }
}

void WriteRootSet(const TPartCatalog& catalog, XmlWriter& xml) {
  const bool back = !catalog.BaseImage.empty();
  const bool fore = !catalog.ForeImage.empty();
  // Example: base, fore and two groups give 1 + 2 + 1 = 4; none of them gives 0 and an empty Set.
  const size_t count = (back ? 1 : 0) + catalog.Groups.size() + (fore ? 1 : 0);
  xml.StartElement(kSetElement);
  xml.Attribute(kNameAttribute, kRootName);
  xml.Attribute(kSizeAttribute, catalog.SizeText);
  xml.Attribute(kCountAttribute, std::to_string(count));
  int n = 0;
  if (back) AddImageRef(xml, n++, kBackName);
  for (const std::string& word : catalog.Groups) AddImageRef(xml, n++, GroupSetName(word));
  if (fore) AddImageRef(xml, n++, kForeName);
  xml.EndElement();
}
