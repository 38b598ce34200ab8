#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalog/part_catalog.h"
#include "document/variations.h"
#include "document/xml_writer.h"

// The variations of each group word, in list order, found without going through the whole list
// once per group. Group words compare exactly (case-sensitive), as a group set takes only the
// variations whose group word equals its own.
class VariationsByGroup {
 public:
  explicit VariationsByGroup(const std::vector<Variation>& variations);

  // Calls visit with each variation whose group word is word, in list order.
  template <typename Visit>
  void ForEach(std::string_view word, Visit visit) const {
    const auto chain = chains_.find(word);
    if (chain == chains_.end()) return;
    for (uint32_t i = chain->second.first; i != kEnd; i = next_[i]) visit(variations_[i]);
  }

  // How many variations have the group word.
  uint32_t CountOf(std::string_view word) const {
    const auto chain = chains_.find(word);
    return chain == chains_.end() ? 0 : chain->second.count;
  }

 private:
  static constexpr uint32_t kEnd = UINT32_MAX;
  struct Chain {
    uint32_t first;
    uint32_t last;
    uint32_t count;
  };
  const std::vector<Variation>& variations_;
  std::unordered_map<std::string_view, Chain> chains_;  // group word -> its variations
  std::vector<uint32_t> next_;                          // the next variation of the same group
};

// Into Images, for every word of Groups: a Set "<word>_set" with a reference to the group's
// blink animations or lip-flap set (where the word is the eye, dark-eye or mouth group) and to
// each of its variations. An empty group word gets no automatic references: nothing defines
// "_自動" for it.
void WriteGroupSets(const TPartCatalog& catalog, const VariationsByGroup& variations_by_group,
                    XmlWriter& xml);

// Into Triggers, for every word of Groups: a Selection with the Items of the triggers of the
// set's references, where they have one.
void WriteSelections(const TPartCatalog& catalog, const VariationsByGroup& variations_by_group,
                     XmlWriter& xml);

// Into Images: the Set "root": back (if there is a base image), every group set in Groups order,
// fore (if there is a foreground image).
void WriteRootSet(const TPartCatalog& catalog, XmlWriter& xml);
