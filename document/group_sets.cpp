#include "document/group_sets.h"

#include <string>

#include "document/document_elements.h"
#include "document/document_texts.h"

using namespace document_texts;

VariationsByGroup::VariationsByGroup(const std::vector<Variation>& variations)
    : variations_(variations), next_(variations.size(), kEnd) {
  chains_.reserve(variations.size());
  for (uint32_t i = 0; i < variations.size(); ++i) {
    const auto [chain, added] = chains_.try_emplace(variations[i].group, Chain{i, i});
    if (!added) {
      next_[chain->second.last] = i;
      chain->second.last = i;
    }
  }
}

void WriteGroupSets(const TPartCatalog& catalog, const VariationsByGroup& variations_by_group,
                    XmlElement images, XmlElement triggers) {
  const std::string blink(kBlinkTrigger);
  const std::string dark_blink = blink + std::string(kDarkSuffix);
  for (const std::string& word : catalog.Groups) {
    int n = 0;
    XmlElement set = images.AppendChild("Set");
    set.SetAttribute("name", word + std::string(kSetSuffix));
    set.SetAttribute("size", catalog.SizeText);
    XmlElement selection = triggers.AppendChild("Selection");

    // A reference takes its index even when its item is left out for want of a preview.
    if (!word.empty()) {
      if (word == catalog.EyeGroup) {
        AddImageRef(set, n++, catalog.EyeGroup + std::string(kAutoSuffix));
        if (!catalog.EyePreview.empty()) AddItem(selection, blink);
      }
      if (word == catalog.DarkEyeGroup) {
        AddImageRef(set, n++,
                    catalog.DarkEyeGroup + std::string(kAutoSuffix) + std::string(kDarkSuffix));
        if (!catalog.DarkEyePreview.empty()) AddItem(selection, dark_blink);
      }
      if (word == catalog.MouthGroup) {
        AddImageRef(set, n++, catalog.MouthGroup + std::string(kAutoSuffix));
        if (!catalog.MouthPreview.empty()) AddItem(selection, kLipFlapTrigger);
      }
    }

    variations_by_group.ForEach(word, [&](const Variation& variation) {
      std::string name(variation.group);
      name += '_';
      name += variation.state;
      AddImageRef(set, n++, name);
      AddItem(selection, variation.state);
    });
    set.SetAttribute("count", std::to_string(n));
  }
}

void WriteRootSet(const TPartCatalog& catalog, XmlElement images) {
  int n = 0;
  XmlElement set = images.AppendChild("Set");
  set.SetAttribute("name", kRootName);
  set.SetAttribute("size", catalog.SizeText);
  if (!catalog.BaseImage.empty()) AddImageRef(set, n++, kBackName);
  for (const std::string& word : catalog.Groups) {
    AddImageRef(set, n++, word + std::string(kSetSuffix));
  }
  if (!catalog.ForeImage.empty()) AddImageRef(set, n++, kForeName);
  set.SetAttribute("count", std::to_string(n));
}
