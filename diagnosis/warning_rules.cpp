#include "diagnosis/warning_rules.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "base/utf8.h"
#include "base/xml_text.h"
#include "catalog/composed_names.h"
#include "catalog/group_list.h"
#include "catalog/part_name.h"
#include "catalog/part_role.h"
#include "diagnosis/not_a_file_text.h"
#include "diagnosis/shown_name.h"
#include "diagnosis/unused_reason.h"
#include "messages/message_catalog.h"

namespace {

// Up to this many pictures of another size than the base get a line each; more are counted.
constexpr size_t kMostSizeLinesOneByOne = 4;

std::string NameOf(FixedSet set, Language language) {
  switch (set) {
    case FixedSet::kBlink:
      return MessageText(MessageId::kBlinkSet, language);
    case FixedSet::kDarkBlink:
      return MessageText(MessageId::kDarkBlinkSet, language);
    case FixedSet::kLipFlap:
      return MessageText(MessageId::kLipFlapSet, language);
    case FixedSet::kNone:
      break;
  }
  return {};
}

// The variation a preview picture (or its layer) selects, as "group/state".
std::string VariationOf(std::string_view path) {
  const PartPieces pieces = SplitPartName(path);
  return VariationLabel(pieces.first, pieces.second);
}

// The three frames of a blink set, open, thin and close, in the slot table's order.
std::array<const SlotRow*, 3> FramesOf(FixedSet set) {
  std::array<const SlotRow*, 3> frames{};
  size_t n = 0;
  for (const SlotRow& row : SlotRows()) {
    if (row.needs == set && !row.preview && n < frames.size()) frames[n++] = &row;
  }
  return frames;
}

bool HasOpenOrThinFrame(const TPartCatalog& c, FixedSet set) {
  const auto frames = FramesOf(set);
  return !c.slot(frames[0]->slot).empty() || !c.slot(frames[1]->slot).empty();
}

// The closed eye serves both sets, so it alone makes neither set look intended: a set is worth a
// warning when it has its own open or thin frame, or (the normal set) when the closed eye stands
// without any open or thin frame at all.
bool LooksIntended(const TPartCatalog& c, FixedSet set) {
  if (HasOpenOrThinFrame(c, set)) return true;
  return set == FixedSet::kBlink && !c.slot(Slot::kEyeClose).empty() &&
         !HasOpenOrThinFrame(c, FixedSet::kDarkBlink);
}

constexpr FixedSet kBlinkSets[] = {FixedSet::kBlink, FixedSet::kDarkBlink};

struct IncompleteSet {
  FixedSet set;
  std::vector<std::string> missing;  // the frame words
  std::vector<std::string> found;    // the file names
};

// The missing frames by their words in the facts' language.
std::vector<IncompleteSet> IncompleteSetsOf(const DiagnosisFacts& facts) {
  std::vector<IncompleteSet> sets;
  for (const FixedSet set : kBlinkSets) {
    if (!facts.catalog.GroupOf(set).empty() || !LooksIntended(facts.catalog, set)) continue;
    IncompleteSet incomplete{set, {}, {}};
    for (const SlotRow* frame : FramesOf(set)) {
      const std::string& path = facts.catalog.slot(frame->slot);
      if (path.empty()) {
        incomplete.missing.emplace_back(Translate(facts.language, frame->frame_word));
      } else {
        incomplete.found.push_back(facts.FileNameOf(path));
      }
    }
    sets.push_back(std::move(incomplete));
  }
  return sets;
}

void UnusedFiles(const DiagnosisFacts& facts, Findings& findings) {
  for (size_t i = 0; i < facts.scanned.names.size(); ++i) {
    const std::string_view name = facts.scanned.names[i];
    if (facts.uses[i].any() || facts.explained.contains(name)) continue;
    findings.warnings.push_back(
        {MessageId::kNotUsed,
         {{"file", std::string(name)}, {"reason", UnusedReason(name, facts.language)}}});
  }
}

// A picture the document uses although a piece of its name is empty ("mouth__e.png" is the
// preview of the variation "mouth/"): the name was most likely meant otherwise.
void EmptyPieces(const DiagnosisFacts& facts, Findings& findings) {
  for (size_t i = 0; i < facts.scanned.names.size(); ++i) {
    if (!facts.uses[i].any()) continue;  // its "not used" line says it
    const std::string_view name = facts.scanned.names[i];
    if (auto place = EmptyPiecePlace(name)) {
      findings.warnings.push_back(
          {MessageId::kEmptyPieceUsed,
           {{"file", std::string(name)},
            {"place", MessageText(*place, facts.language)},
            {"uses",
             JoinWithAnd(FileUseWords(name, facts.uses[i], facts.language), facts.language)}}});
    }
  }
}

void IncompleteBlinkSets(const DiagnosisFacts& facts, Findings& findings) {
  for (const IncompleteSet& set : IncompleteSetsOf(facts)) {
    findings.warnings.push_back({set.missing.size() > 1 ? MessageId::kBlinkSetMissingFrames
                                                        : MessageId::kBlinkSetMissingFrame,
                                 {{"set", NameOf(set.set, facts.language)},
                                  {"frames", JoinWithAnd(set.missing, facts.language)},
                                  {"files", JoinWithCommas(set.found, facts.language)}}});
  }
}

void DroppedPreviews(const DiagnosisFacts& facts, Findings& findings) {
  const struct {
    const std::string& before_close;
    Slot preview;
    FixedSet set;
  } previews[] = {
      {facts.scanned.eye_preview_before_close, Slot::kBlinkPreview, FixedSet::kBlink},
      {facts.scanned.dark_eye_preview_before_close, Slot::kDarkBlinkPreview, FixedSet::kDarkBlink}};
  for (const auto& preview : previews) {
    if (preview.before_close.empty() || !facts.catalog.slot(preview.preview).empty()) continue;
    findings.warnings.push_back({MessageId::kDroppedBlinkPreview,
                                 {{"file", facts.FileNameOf(preview.before_close)},
                                  {"set", NameOf(preview.set, facts.language)}}});
  }
}

void MissingLayers(const DiagnosisFacts& facts, Findings& findings) {
  for (const size_t k : facts.previews_without_layer) {
    const std::string& preview = facts.catalog.TriggerImages[k];
    const PartPieces pieces = SplitPartName(preview);
    std::string layer = VariationLayerFile(pieces.first, pieces.second);
    DiagnosisMessage line{MessageId::kMissingLayer,
                          {{"variation", VariationOf(preview)},
                           {"file", facts.FileNameOf(preview)},
                           {"layer", layer}}};
    if (const auto near = facts.NameDifferingInCase(layer)) {
      line.id = MessageId::kMissingLayerNearName;
      line.args.push_back({"near", std::string(*near)});
    }
    findings.warnings.push_back(std::move(line));
  }
}

void CaseDifferingGroups(const DiagnosisFacts& facts, Findings& findings) {
  const TPartCatalog& catalog = facts.catalog;
  // Only a word refused for its letter case can have lost its place in a set.
  if (!catalog.Groups.RefusedACaseVariant()) return;
  // The group word of every reference a group set would hold, with what the reference shows:
  // the fixed sets, then every variation. Only words that Groups does not hold exactly are looked
  // at further, so a folder in order costs one lookup per variation.
  const std::vector<std::string>& groups = catalog.Groups.words();
  const std::unordered_set<std::string_view> exact(groups.begin(), groups.end());
  constexpr FixedSet kFixedSets[] = {FixedSet::kBlink, FixedSet::kDarkBlink, FixedSet::kLipFlap};
  std::vector<std::string_view> lost_words;  // in the order first met
  const auto note = [&](std::string_view word) {
    if (exact.contains(word)) return;
    if (std::find(lost_words.begin(), lost_words.end(), word) == lost_words.end()) {
      lost_words.push_back(word);
    }
  };
  for (const FixedSet set : kFixedSets) {
    if (!catalog.GroupOf(set).empty()) note(catalog.GroupOf(set));
  }
  for (const std::string& preview : catalog.TriggerImages) note(SplitPartName(preview).first);

  for (const std::string_view word : lost_words) {
    const std::string folded = FoldCase(word);
    const auto kept = std::find_if(groups.begin(), groups.end(),
                                   [&](const std::string& g) { return FoldCase(g) == folded; });
    if (kept == groups.end()) continue;  // cannot happen after a scan; nothing to say then
    std::vector<std::string> shown_items;
    const auto show = [&](std::string item) {
      if (std::find(shown_items.begin(), shown_items.end(), item) == shown_items.end()) {
        shown_items.push_back(std::move(item));
      }
    };
    for (const FixedSet set : kFixedSets) {
      const std::string& fixed_word = catalog.GroupOf(set);
      if (!fixed_word.empty() && fixed_word == word) {
        show(MessageText(MessageId::kTheSet, facts.language,
                         {{"set", NameOf(set, facts.language)}}));
      }
    }
    for (const std::string& preview : catalog.TriggerImages) {
      if (SplitPartName(preview).first == word) show(VariationOf(preview));
    }
    findings.warnings.push_back({shown_items.size() > 1 ? MessageId::kCaseDifferingGroupMany
                                                        : MessageId::kCaseDifferingGroupOne,
                                 {{"kept", *kept},
                                  {"word", std::string(word)},
                                  {"lost", JoinWithAnd(shown_items, facts.language)}}});
  }
}

// An entry named like a picture that is no file: without this line only its absence would show
// ("no base image" for a base.png that is a pipe).
void NotFiles(const DiagnosisFacts& facts, Findings& findings) {
  for (const NotAFile& entry : facts.scanned.not_files) {
    findings.warnings.push_back({NotAFileMessage(entry.kind), {{"file", entry.name}}});
  }
}

void PreviewCopies(const DiagnosisFacts& facts, Findings& findings) {
  for (const ScannedFolder::PreviewCopy& copy : facts.scanned.preview_copies) {
    findings.warnings.push_back(
        {MessageId::kPreviewCopy,
         {{"file", copy.copy}, {"variation", VariationOf(copy.kept)}, {"kept", copy.kept}}});
  }
}

void SlotConflicts(const DiagnosisFacts& facts, Findings& findings) {
  for (const SlotRow& row : SlotRows()) {
    const std::vector<std::string>& claims = facts.scanned.slot_claims[SlotIndex(row.slot)];
    if (claims.size() < 2) continue;
    findings.warnings.push_back({MessageId::kSlotConflict,
                                 {{"role", std::string(Translate(facts.language, row.role))},
                                  {"files", JoinWithCommas(claims, facts.language)},
                                  {"winner", claims.back()}}});
  }
}

void MissingBase(const DiagnosisFacts& facts, Findings& findings) {
  if (!facts.catalog.slot(Slot::kBase).empty()) return;
  const SlotWords& base_words = RowOf(Slot::kBase).words;
  const std::vector<std::string> words(base_words.begin(), base_words.end());
  findings.warnings.push_back(
      {MessageId::kNoBase, {{"words", JoinWithCommas(words, facts.language)}}});
}

void MissingMouthShapes(const DiagnosisFacts& facts, Findings& findings) {
  std::vector<std::string> missing;
  for (const SlotRow& row : SlotRows()) {
    if (!row.mouth_shape.empty() && facts.catalog.slot(row.slot).empty()) {
      missing.emplace_back(row.mouth_shape);
    }
  }
  if (missing.empty()) return;
  findings.warnings.push_back(
      {MessageId::kMissingMouthShapes, {{"shapes", JoinWithCommas(missing, facts.language)}}});
}

std::string SizeText(const PngSize& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

void SizesDifferingFromBase(const DiagnosisFacts& facts, Findings& findings) {
  const TPartCatalog& catalog = facts.catalog;
  if (catalog.slot(Slot::kBase).empty()) return;
  const std::string base = facts.FileNameOf(catalog.slot(Slot::kBase));
  const auto base_index = facts.names.Find(base);
  const std::optional<PngSize> base_size = base_index ? facts.sizes.Of(*base_index) : std::nullopt;
  if (!base_size) return;
  const NameList& names = facts.scanned.names;
  std::vector<std::pair<size_t, PngSize>> differing;  // in scan order
  for (const auto& [i, size] : facts.sizes.of) {
    if (size.width == base_size->width && size.height == base_size->height) continue;
    // A preview picture is a thumbnail: it is drawn small on purpose.
    if (RoleOfPartName(names[i]).kind == PartRoleKind::kPreview) continue;
    differing.emplace_back(i, size);
  }
  if (differing.size() <= kMostSizeLinesOneByOne) {
    for (const auto& [i, size] : differing) {
      findings.warnings.push_back({MessageId::kSizeDiffers,
                                   {{"file", std::string(names[i])},
                                    {"size", SizeText(size)},
                                    {"base", base},
                                    {"base_size", SizeText(*base_size)}}});
    }
    return;
  }

  // Many pictures of another size are one slip (a whole set exported at another size): one
  // line counts them by size, most first.
  struct SizeGroup {
    PngSize size;
    std::vector<std::string> names;
  };
  std::vector<SizeGroup> groups;  // in the order first met
  std::unordered_map<uint64_t, size_t> group_of_size;
  for (const auto& [i, size] : differing) {
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(size.width)) << 32) |
                         static_cast<uint32_t>(size.height);
    const auto [it, added] = group_of_size.emplace(key, groups.size());
    if (added) groups.push_back({size, {}});
    groups[it->second].names.emplace_back(names[i]);
  }
  std::stable_sort(groups.begin(), groups.end(), [](const SizeGroup& a, const SizeGroup& b) {
    return a.names.size() > b.names.size();
  });
  std::vector<std::string> counts;
  std::string files;
  for (size_t k = 0; k < groups.size(); ++k) {
    const size_t count = groups[k].names.size();
    const std::string size = SizeText(groups[k].size);
    const MessageId id =
        k == 0 ? (count == 1 ? MessageId::kFirstSizeCountOne : MessageId::kFirstSizeCountMany)
               : (count == 1 ? MessageId::kNextSizeCountOne : MessageId::kNextSizeCountMany);
    counts.push_back(
        MessageText(id, facts.language, {{"count", std::to_string(count)}, {"size", size}}));
    if (k > 0) files += "; ";
    if (groups.size() > 1) files += size + ": ";
    files += JoinWithCommas(groups[k].names, facts.language);
  }
  findings.counted_files.emplace(findings.warnings.size(), std::move(files));
  findings.warnings.push_back({MessageId::kSizesCounted,
                               {{"counts", JoinWithAnd(counts, facts.language)},
                                {"base", base},
                                {"base_size", SizeText(*base_size)}}});
}

void UnreadableFiles(const DiagnosisFacts& facts, Findings& findings) {
  for (const auto& [i, reason] : facts.sizes.read_errors) {
    findings.warnings.push_back({MessageId::kUnreadable,
                                 {{"file", std::string(facts.scanned.names[i])},
                                  {"reason", RenderMadeText(facts.language, reason)}}});
  }
}

void NamesOutsideTheDocument(const DiagnosisFacts& facts, Findings& findings) {
  if (facts.scanned.failure) {
    if (auto reason = WhyNotDocumentText(facts.catalog.Title)) {
      findings.warnings.push_back({MessageId::kFolderNameOutsideDocument,
                                   {{"reason", RenderMadeText(facts.language, *reason)}}});
    }
  }
  for (const std::string& name : facts.scanned.names_left_out) {
    // A name that is not UTF-8 but reads as Shift_JIS came from a Japanese system: saying what
    // it reads as tells which file it is.
    if (FindInvalidUtf8(name) != std::string_view::npos) {
      if (auto reading = ShiftJisReading(name)) {
        findings.warnings.push_back(
            {MessageId::kShiftJisNameLeftOut, {{"file", name}, {"sjis", *reading}}});
        continue;
      }
    }
    findings.warnings.push_back(
        {MessageId::kNameLeftOut,
         {{"file", name},
          {"reason",
           RenderMadeText(facts.language, WhyNotDocumentText(name).value_or(MadeText()))}}});
  }
}

// Most file-specific first. Generating to a file in another folder adds one more line after
// these: that a player will not find the pictures from there.
constexpr WarningRule kWarningRules[] = {
    {"entries named like pictures that are no file", NotFiles},
    {"files nothing uses, and why", UnusedFiles},
    {"pictures taken although a piece of their name is empty", EmptyPieces},
    {"incomplete blink sets", IncompleteBlinkSets},
    {"previews of dropped blink sets", DroppedPreviews},
    {"variations without a layer file", MissingLayers},
    {"group words that differ only in letter case", CaseDifferingGroups},
    {"copies of a variation's preview", PreviewCopies},
    {"files competing for one slot", SlotConflicts},
    {"no base image", MissingBase},
    {"missing mouth shapes", MissingMouthShapes},
    {"sizes that differ from the base image", SizesDifferingFromBase},
    {"files that cannot be read", UnreadableFiles},
    {"names that cannot go into the document", NamesOutsideTheDocument},
};

}  // namespace

DiagnosisFacts::DiagnosisFacts(const ScannedFolder& scanned_in, const NameIndex& names_in,
                               const std::vector<FileUses>& uses_in,
                               const std::vector<size_t>& previews_without_layer_in,
                               const PictureSizes& sizes_in, Language language_in)
    : scanned(scanned_in),
      catalog(scanned_in.catalog),
      names(names_in),
      uses(uses_in),
      previews_without_layer(previews_without_layer_in),
      sizes(sizes_in),
      language(language_in) {
  for (const IncompleteSet& set : IncompleteSetsOf(*this))
    explained.insert(set.found.begin(), set.found.end());
  for (const ScannedFolder::PreviewCopy& copy : scanned.preview_copies) explained.insert(copy.copy);
  explained.insert(scanned.names_left_out.begin(), scanned.names_left_out.end());
  for (const std::vector<std::string>& claims : scanned.slot_claims) {
    for (size_t k = 0; k + 1 < claims.size(); ++k) explained.insert(claims[k]);
  }
}

std::string DiagnosisFacts::FileNameOf(const std::string& path) const {
  return std::string(FileNameOfImagePath(catalog.Title, path));
}

std::optional<std::string_view> DiagnosisFacts::NameDifferingInCase(const std::string& name) const {
  if (!folded_names_) folded_names_.emplace(scanned.names);
  return folded_names_->Find(name);
}

std::span<const WarningRule> WarningRules() { return kWarningRules; }
