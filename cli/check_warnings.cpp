/*
 * Builds the warning lines for a scanned folder from its FolderFacts and the list of roles each
 * file got. CheckWarnings makes one WarningCollector per call, and Collect runs every check in a
 * fixed order. The collector keeps references to the facts, the catalog and the roles, and several
 * private vectors are indexed like facts.names: sizes, read_errors and roles. The blink-set and
 * slot-conflict checks run first because they fill explained_, which UnusedFiles reads to skip
 * files another warning already accounts for. Their lines are held back and appended later, so the
 * output order differs from the order the checks run in.
 */
#include "cli/check_warnings.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "catalog/group_list.h"
#include "base/xml_text.h"
#include "catalog/part_name.h"
#include "catalog/part_words.h"
#include "cli/catalog_slots.h"
#include "cli/file_roles.h"

namespace {

using namespace part_words;

// Pairs a keyword set with the phrase a warning uses to name its category.
struct NamedWordSet {
  std::string_view what;
  WordSet words;
};

// clang-format off
constexpr NamedWordSet kLayerWords[] = {{"base word", kBase}, {"fore word", kFore}};
constexpr NamedWordSet kGroupWords[] = {{"eye word", kEye}, {"mouth word", kMouth}};
// Every entry carries the same category phrase, so a reason names the category and quotes the one
// word that matched.
constexpr NamedWordSet kEyeStateWords[] = {
    {"eye state word", kOpen},     {"eye state word", kThin}, {"eye state word", kClose},
    {"eye state word", kDarkOpen}, {"eye state word", kDarkThin}};
constexpr NamedWordSet kMouthShapeWords[] = {
    {"mouth shape word", kMouthA}, {"mouth shape word", kMouthAA}, {"mouth shape word", kMouthI},
    {"mouth shape word", kMouthU}, {"mouth shape word", kMouthE},  {"mouth shape word", kMouthO},
    {"mouth shape word", kMouthXO}, {"mouth shape word", kMouthNN}};
// clang-format on

std::string Quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

// Puts ", " between items and last_joint before the final one. For {"a","b","c"} with " and " the
// result is "a, b and c", one item comes back alone, and an empty list gives an empty string.
std::string JoinList(const std::vector<std::string>& items, std::string_view last_joint) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? last_joint : ", ";
    text += items[i];
  }
  return text;
}

// "X differs only in letter case from the eye word eye" when piece is a keyword of the sets in
// another letter case.
std::optional<std::string> CaseVariantReason(std::string_view piece,
                                             std::span<const NamedWordSet> sets) {
  // The first case-insensitive match in set order wins. The word != piece test keeps an exact
  // keyword from counting, so only a true case variant produces a reason.
  const std::string folded = FoldCase(piece);
  for (const NamedWordSet& set : sets) {
    for (const std::string_view word : set.words) {
      if (word != piece && FoldCase(word) == folded) {
        return Quoted(piece) + " differs only in letter case from the " + std::string(set.what) +
               " " + Quoted(word);
      }
    }
  }
  return std::nullopt;
}

// The closest reason why nothing uses a file, from its name alone.
std::string UnusedReason(const std::string& name) {
  // A one-piece name can only be a layer, so it is checked against the base and fore words. A
  // two-piece name is judged by its first piece, and then its second piece is checked against that
  // group's states or shapes.
  const PartPieces pieces = SplitPartName(name);
  if (pieces.count == 1) {
    if (auto reason = CaseVariantReason(pieces.first, kLayerWords)) return *reason;
    return Quoted(pieces.first) + " is not a base or fore word";
  }
  // Three-piece names are always variation previews, so only two-piece names get here.
  if (IsWordOf(kEye, pieces.first)) {
    if (auto reason = CaseVariantReason(pieces.second, kEyeStateWords)) return *reason;
    return Quoted(pieces.second) + " is not an eye state word";
  }
  if (IsWordOf(kMouth, pieces.first)) {
    if (auto reason = CaseVariantReason(pieces.second, kMouthShapeWords)) return *reason;
    return Quoted(pieces.second) + " is not a mouth shape word";
  }
  // The first piece is neither an eye nor a mouth word. The warning therefore also names the
  // preview-picture pattern (first_second_*.png) that would have made the file a variation layer.
  if (auto reason = CaseVariantReason(pieces.first, kGroupWords)) return *reason;
  return Quoted(pieces.first) + " is not an eye or mouth word, and no preview picture " +
         std::string(pieces.first) + "_" + std::string(pieces.second) +
         "_*.png makes it a variation layer";
}

// One blink animation, described through pointers to TPartCatalog members so that one loop can
// read either set. The frames run in open, thin and close order, and frame_names gives the name
// used for each frame when it is missing.
struct BlinkSet {
  std::string_view what;  // "blink" or "dark blink"
  std::string TPartCatalog::*group;
  std::string TPartCatalog::*frames[3];
  std::string_view frame_names[3];
};

// Both sets point their third frame at a single closed-eye field, which is why LooksIntended
// ignores that frame.
constexpr BlinkSet kBlinkSets[] = {
    {"blink",
     &TPartCatalog::EyeGroup,
     {&TPartCatalog::EyeOpen, &TPartCatalog::EyeThin, &TPartCatalog::EyeClose},
     {"open", "thin", "close"}},
    {"dark blink",
     &TPartCatalog::DarkEyeGroup,
     {&TPartCatalog::DarkEyeOpen, &TPartCatalog::DarkEyeThin, &TPartCatalog::DarkEyeClose},
     {"dark open", "dark thin", "close"}},
};

// The closed eye serves both sets, so it alone makes neither set look intended: a set is worth a
// warning when it has its own open or thin frame, or (the normal set) when the closed eye stands
// without any open or thin frame at all.
bool LooksIntended(const TPartCatalog& c, const BlinkSet& set) {
  // frames[0] and frames[1] are the open and thin frames of the set being asked about.
  if (!(c.*set.frames[0]).empty() || !(c.*set.frames[1]).empty()) return true;
  // For example, with only EyeClose filled, the normal set counts as intended and gets a warning,
  // while the dark set does not.
  return set.group == &TPartCatalog::EyeGroup && !c.EyeClose.empty() && c.DarkEyeOpen.empty() &&
         c.DarkEyeThin.empty();
}

class WarningCollector {
 public:
  // emplace never overwrites, so when two names fold to the same case, names_by_folded_case_ keeps
  // the first one in scan order.
  WarningCollector(const FolderFacts& facts, const std::vector<std::vector<std::string>>& roles)
      : facts_(facts), catalog_(facts.catalog), roles_(roles) {
    for (const std::string& name : facts.names) {
      names_.insert(name);
      names_by_folded_case_.emplace(FoldCase(name), name);
    }
  }

  // The collected lines are moved out of warnings_ at the end, so each collector is collected
  // once, which is how CheckWarnings uses it.
  std::vector<std::string> Collect() {
    // Sets and slot conflicts first: the files they explain get no "not used" line of their own.
    std::vector<std::string> blink_sets = IncompleteBlinkSets();
    std::vector<std::string> conflicts = SlotConflicts();
    UnusedFiles();
    Append(blink_sets);
    DroppedPreviews();
    MissingLayers();
    CaseDifferingGroups();
    Append(conflicts);
    MissingBase();
    MissingMouthShapes();
    SizesDifferingFromBase();
    UnreadableFiles();
    NamesOutsideTheDocument();
    return std::move(warnings_);
  }

 private:
  void Append(const std::vector<std::string>& lines) {
    warnings_.insert(warnings_.end(), lines.begin(), lines.end());
  }

  // A set is skipped when its group exists, because the blink was built, or when it does not look
  // intended. Each frame that was found is named by file and added to explained_. For example,
  // with open and close present and thin missing, the line reads "...: the thin frame is missing
  // (found: <open file>, <close file>)".
  std::vector<std::string> IncompleteBlinkSets() {
    std::vector<std::string> lines;
    for (const BlinkSet& set : kBlinkSets) {
      if (!(catalog_.*set.group).empty() || !LooksIntended(catalog_, set)) continue;
      std::vector<std::string> missing;
      std::vector<std::string> found;
      for (int i = 0; i < 3; ++i) {
        const std::string& frame = catalog_.*set.frames[i];
        if (frame.empty()) {
          missing.emplace_back(set.frame_names[i]);
        } else {
          // The file name, not the catalog reference, goes into explained_, because UnusedFiles
          // compares against facts.names.
          found.push_back(FileNameOf(catalog_, frame));
          explained_.insert(found.back());
        }
      }
      lines.push_back("the " + std::string(set.what) + " set is incomplete, so there is no " +
                      std::string(set.what) + ": the " + JoinList(missing, " and ") +
                      (missing.size() > 1 ? " frames are" : " frame is") +
                      " missing (found: " + JoinList(found, ", ") + ")");
    }
    return lines;
  }

  // slot_claims[i] lists, in scan order, the files that chose the i-th slot of CatalogSlots(). The
  // last claim is the one that filled the slot.
  std::vector<std::string> SlotConflicts() {
    std::vector<std::string> lines;
    const auto slots = CatalogSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
      const std::vector<std::string>& claims = facts_.slot_claims[i];
      if (claims.size() < 2) continue;
      // Every claim except the winner is marked explained. For claims {a.png, b.png}, a.png gets
      // no "not used" line and the warning says b.png won.
      for (size_t k = 0; k + 1 < claims.size(); ++k) explained_.insert(claims[k]);
      lines.push_back("several files select the " + std::string(slots[i].role) + ": " +
                      JoinList(claims, ", ") + "; " + claims.back() +
                      " won (the last in scan order)");
    }
    return lines;
  }

  // A file is reported only when it got no role and no earlier warning explained it. roles_ must
  // run parallel to facts.names.
  void UnusedFiles() {
    for (size_t i = 0; i < facts_.names.size(); ++i) {
      const std::string& name = facts_.names[i];
      if (!roles_[i].empty() || explained_.contains(name)) continue;
      warnings_.push_back(name + " is not used: " + UnusedReason(name));
    }
  }

  // A preview that was recorded before the closed-eye step but is absent from the final catalog
  // was dropped along with its blink.
  void DroppedPreviews() {
    const struct {
      const std::string& before_close;
      const std::string& after_close;
      std::string_view what;
    } previews[] = {{facts_.eye_preview_before_close, catalog_.EyePreview, "blink"},
                    {facts_.dark_eye_preview_before_close, catalog_.DarkEyePreview, "dark blink"}};
    for (const auto& preview : previews) {
      if (preview.before_close.empty() || !preview.after_close.empty()) continue;
      warnings_.push_back(FileNameOf(catalog_, preview.before_close) + " previews the " +
                          std::string(preview.what) + ", but the " + std::string(preview.what) +
                          " set is incomplete, so it has no trigger");
    }
  }

  // Each trigger image needs a layer file with the name VariationLayerName derives from it. When
  // that exact name is missing, a file whose name differs only in letter case is pointed out.
  void MissingLayers() {
    for (const std::string& preview : catalog_.TriggerImages) {
      const std::string layer = VariationLayerName(preview);
      if (names_.contains(layer)) continue;
      std::string line = "the variation " + VariationOf(preview) + " (" +
                         FileNameOf(catalog_, preview) + ") has no layer file " + layer;
      const auto near = names_by_folded_case_.find(FoldCase(layer));
      if (near != names_by_folded_case_.end()) {
        line += " (" + near->second + " differs in letter case)";
      }
      warnings_.push_back(line);
    }
  }

  // Any group word that a blink, the lip flap or a variation uses but that is missing from
  // catalog_.Groups is "lost". It is reported only when a kept group word matches it apart from
  // letter case. The shown items are deduplicated, so a word used by several things is named once
  // with each use.
  void CaseDifferingGroups() {
    // The group word of every reference a group set would hold, with what the reference shows.
    std::vector<std::pair<std::string, std::string>> uses;
    if (!catalog_.EyeGroup.empty()) uses.emplace_back(catalog_.EyeGroup, "the blink");
    if (!catalog_.DarkEyeGroup.empty()) uses.emplace_back(catalog_.DarkEyeGroup, "the dark blink");
    if (!catalog_.MouthGroup.empty()) uses.emplace_back(catalog_.MouthGroup, "the lip flap");
    for (const std::string& preview : catalog_.TriggerImages) {
      uses.emplace_back(std::string(SplitPartName(preview).first), VariationOf(preview));
    }
    const std::vector<std::string>& groups = catalog_.Groups.words();
    std::vector<std::string> lost_words;  // in the order first met
    for (const auto& [word, shown] : uses) {
      if (std::find(groups.begin(), groups.end(), word) != groups.end()) continue;
      if (std::find(lost_words.begin(), lost_words.end(), word) == lost_words.end()) {
        lost_words.push_back(word);
      }
    }
    for (const std::string& word : lost_words) {
      const std::string folded = FoldCase(word);
      const auto kept = std::find_if(groups.begin(), groups.end(),
                                     [&](const std::string& g) { return FoldCase(g) == folded; });
      if (kept == groups.end()) continue;  // cannot happen after a scan; nothing to say then
      std::vector<std::string> shown_items;
      for (const auto& [use_word, shown] : uses) {
        if (use_word == word &&
            std::find(shown_items.begin(), shown_items.end(), shown) == shown_items.end()) {
          shown_items.push_back(shown);
        }
      }
      // For instance, with kept "Mouth" and lost "mouth" used by the lip flap alone, the line ends
      // "so the lip flap gets no place in it".
      warnings_.push_back("group words " + Quoted(*kept) + " and " + Quoted(word) +
                          " differ only in letter case: only " + Quoted(*kept) +
                          " gets a set, so " + JoinList(shown_items, " and ") +
                          (shown_items.size() > 1 ? " get" : " gets") + " no place in it");
    }
  }

  // This fires when the catalog has no base image, and it lists every base word so the user sees
  // which names would count.
  void MissingBase() {
    if (!catalog_.BaseImage.empty()) return;
    std::vector<std::string> words(std::begin(kBase), std::end(kBase));
    warnings_.push_back("no base image: no one-piece name with a base word (" +
                        JoinList(words, ", ") + ")");
  }

  // Only the slots that carry a mouth shape are considered. Missing shapes are listed in
  // CatalogSlots() order.
  void MissingMouthShapes() {
    std::vector<std::string> missing;
    for (const CatalogSlot& slot : CatalogSlots()) {
      if (!slot.mouth_shape.empty() && (catalog_.*slot.field).empty()) {
        missing.emplace_back(slot.mouth_shape);
      }
    }
    if (!missing.empty()) warnings_.push_back("missing mouth shapes: " + JoinList(missing, ", "));
  }

  // Nothing is compared when the base image is absent or unreadable. Unreadable files have no size
  // and are skipped here, since UnreadableFiles reports them. The base matches itself, so it is
  // never listed.
  void SizesDifferingFromBase() {
    if (catalog_.BaseImage.empty()) return;
    const std::string base = FileNameOf(catalog_, catalog_.BaseImage);
    const auto base_index = IndexOf(base);
    if (!base_index || !facts_.sizes[*base_index]) return;
    const PngSize base_size = *facts_.sizes[*base_index];
    for (size_t i = 0; i < facts_.names.size(); ++i) {
      const std::optional<PngSize>& size = facts_.sizes[i];
      if (!size || (size->width == base_size.width && size->height == base_size.height)) continue;
      warnings_.push_back(facts_.names[i] + " is " + SizeText(*size) + ", the base image " + base +
                          " is " + SizeText(base_size));
    }
  }

  // An empty size entry marks a file that could not be read. Its message comes from the parallel
  // read_errors entry.
  void UnreadableFiles() {
    for (size_t i = 0; i < facts_.names.size(); ++i) {
      if (facts_.sizes[i]) continue;
      warnings_.push_back(facts_.names[i] + " cannot be read: " + facts_.read_errors[i]);
    }
  }

  // The catalog title is reported as the folder name. Each file name is then checked with
  // WhyNotDocumentText, which gives a reason when the text cannot be placed in the document.
  void NamesOutsideTheDocument() {
    if (auto reason = WhyNotDocumentText(catalog_.Title)) {
      warnings_.push_back("the folder name cannot go into the document: " + *reason);
    }
    for (const std::string& name : facts_.names) {
      if (auto reason = WhyNotDocumentText(name)) {
        warnings_.push_back(name + " cannot go into the document: " + *reason);
      }
    }
  }

  // A linear search that returns the first matching position, or nothing when the name is not in
  // facts.names.
  std::optional<size_t> IndexOf(const std::string& name) const {
    const auto it = std::find(facts_.names.begin(), facts_.names.end(), name);
    if (it == facts_.names.end()) return std::nullopt;
    return static_cast<size_t>(it - facts_.names.begin());
  }

  static std::string SizeText(const PngSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
  }

  const FolderFacts& facts_;
  const TPartCatalog& catalog_;
  const std::vector<std::vector<std::string>>& roles_;
  std::unordered_set<std::string> names_;
  std::unordered_map<std::string, std::string> names_by_folded_case_;
  // File names already covered by a blink-set or slot-conflict warning. UnusedFiles skips these.
  std::set<std::string> explained_;
  std::vector<std::string> warnings_;
};

}  // namespace

// Builds a temporary collector, so no state carries over from one call to the next.
std::vector<std::string> CheckWarnings(const FolderFacts& facts,
                                       const std::vector<std::vector<std::string>>& roles) {
  return WarningCollector(facts, roles).Collect();
}
