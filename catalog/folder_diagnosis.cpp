#include "catalog/folder_diagnosis.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "base/platform_path.h"
#include "base/xml_text.h"
#include "catalog/catalog_slots.h"
#include "catalog/composed_names.h"
#include "catalog/part_name.h"
#include "catalog/part_role.h"
#include "catalog/part_words.h"

namespace {

std::string Quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

std::string JoinList(const std::vector<std::string>& items, std::string_view last_joint) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? last_joint : ", ";
    text += items[i];
  }
  return text;
}

// The variation a preview picture (or its layer) selects, as "group/state".
std::string VariationOf(std::string_view path) {
  const PartPieces pieces = SplitPartName(path);
  return VariationLabel(pieces.first, pieces.second);
}

std::string LayerFileOf(const std::string& preview_path) {
  const PartPieces pieces = SplitPartName(preview_path);
  return VariationLayerFile(pieces.first, pieces.second);
}

bool IsPreviewSlot(const CatalogSlot& slot) {
  return slot.field == &TPartCatalog::EyePreview || slot.field == &TPartCatalog::DarkEyePreview ||
         slot.field == &TPartCatalog::MouthPreview;
}

// The layers every state of the character draws: they must all match the base image.
bool IsFixedLayer(const FileUses& marks) {
  static const uint32_t fixed_layer_bits = [] {
    uint32_t bits = 0;
    const auto slots = CatalogSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
      if (!IsPreviewSlot(slots[i])) bits |= 1U << i;
    }
    return bits;
  }();
  return (marks.slot_bits & fixed_layer_bits) != 0;
}

// A quick hash of a name, eight bytes at a time: the name table needs spread, not strength.
uint64_t HashOfName(std::string_view name) {
  constexpr uint64_t kMix = 0xFF51AFD7ED558CCDU;
  uint64_t hash = name.size() * 0x9E3779B97F4A7C15U;
  size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, name.data() + i, 8);
    hash = (hash ^ bytes) * kMix;
    hash ^= hash >> 32;
  }
  uint64_t last = 0;
  for (; i < name.size(); ++i) last = (last << 8) | static_cast<unsigned char>(name[i]);
  hash = (hash ^ last) * kMix;
  return hash ^ (hash >> 29);
}

// The folder's names by their text, for finding a name without copying it: an open-addressing
// table of indices, four bytes a slot, where a hash map would take a node per name.
class NameIndex {
 public:
  explicit NameIndex(const NameList& names) : names_(names) {
    size_t capacity = 16;
    while (capacity < names.size() * 2) capacity *= 2;
    slots_.assign(capacity, kEmpty);
    for (uint32_t i = 0; i < names.size(); ++i) {
      size_t slot = SlotOf(names[i]);
      while (slots_[slot] != kEmpty && names_[slots_[slot]] != names[i]) slot = Next(slot);
      if (slots_[slot] == kEmpty) slots_[slot] = i;  // the first of equal names is found
    }
  }

  std::optional<size_t> Find(std::string_view name) const {
    for (size_t slot = SlotOf(name); slots_[slot] != kEmpty; slot = Next(slot)) {
      if (names_[slots_[slot]] == name) return slots_[slot];
    }
    return std::nullopt;
  }

  bool Contains(std::string_view name) const { return Find(name).has_value(); }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;

  size_t SlotOf(std::string_view name) const {
    return HashOfName(name) & (slots_.size() - 1);
  }
  size_t Next(size_t slot) const { return (slot + 1) & (slots_.size() - 1); }

  const NameList& names_;
  std::vector<uint32_t> slots_;
};

// previews_without_layer receives the index in TriggerImages of every preview whose layer file is
// not in the folder.
std::vector<FileUses> MarkUses(const ScannedFolder& scanned, const NameIndex& index,
                               std::vector<size_t>& previews_without_layer) {
  const TPartCatalog& catalog = scanned.catalog;
  std::vector<FileUses> marks(scanned.names.size());
  const auto find = [&](std::string_view name) -> FileUses* {
    const std::optional<size_t> found = index.Find(name);
    return found ? &marks[*found] : nullptr;
  };
  const auto slots = CatalogSlots();
  for (size_t i = 0; i < slots.size(); ++i) {
    const std::string& path = catalog.*slots[i].field;
    if (path.empty()) continue;
    if (slots[i].needs_group != nullptr && (catalog.*slots[i].needs_group).empty()) continue;
    if (FileUses* file = find(FileNameOfImagePath(catalog.Title, path))) file->slot_bits |= 1U << i;
  }
  std::string layer;
  for (size_t k = 0; k < catalog.TriggerImages.size(); ++k) {
    const std::string& preview = catalog.TriggerImages[k];
    if (FileUses* file = find(FileNameOfImagePath(catalog.Title, preview))) {
      file->variation_preview = true;
    }
    const PartPieces pieces = SplitPartName(preview);
    AssignVariationLayerFile(layer, pieces.first, pieces.second);
    if (FileUses* file = find(layer)) {
      file->variation_layer = true;
    } else {
      previews_without_layer.push_back(k);
    }
  }
  return marks;
}

}  // namespace

std::vector<std::string> FileUseWords(std::string_view name, const FileUses& marks) {
  std::vector<std::string> words;
  const auto slots = CatalogSlots();
  for (size_t i = 0; i < slots.size(); ++i) {
    if ((marks.slot_bits >> i & 1U) != 0) words.emplace_back(slots[i].role);
  }
  // A layer is named by the group and state words of its preview, so its own name gives them.
  if (marks.variation_preview) words.push_back("variation preview " + VariationOf(name));
  if (marks.variation_layer) words.push_back("variation layer " + VariationOf(name));
  return words;
}

namespace {

struct BlinkSetSlots {
  std::string_view what;  // "blink" or "dark blink"
  std::string TPartCatalog::*group;
  std::string TPartCatalog::*frames[3];
  std::string_view frame_names[3];
};

constexpr BlinkSetSlots kBlinkSets[] = {
    {"blink",
     &TPartCatalog::EyeGroup,
     {&TPartCatalog::EyeOpen, &TPartCatalog::EyeThin, &TPartCatalog::EyeClose},
     {"open", "thin", "close"}},
    {"dark blink",
     &TPartCatalog::DarkEyeGroup,
     {&TPartCatalog::DarkEyeOpen, &TPartCatalog::DarkEyeThin, &TPartCatalog::DarkEyeClose},
     {"dark open", "dark thin", "close"}},
};

// Up to this many pictures of another size than the base get a line each; more are counted.
constexpr size_t kMostSizeLinesOneByOne = 4;

// The closed eye serves both sets, so it alone makes neither set look intended: a set is worth a
// warning when it has its own open or thin frame, or (the normal set) when the closed eye stands
// without any open or thin frame at all.
bool LooksIntended(const TPartCatalog& c, const BlinkSetSlots& set) {
  if (!(c.*set.frames[0]).empty() || !(c.*set.frames[1]).empty()) return true;
  return set.group == &TPartCatalog::EyeGroup && !c.EyeClose.empty() && c.DarkEyeOpen.empty() &&
         c.DarkEyeThin.empty();
}

// The sizes of the pictures the size check looked at, by name index in scan order, and why the
// others it looked at cannot be read. Only those pictures take room: generating looks at a few.
struct PictureSizes {
  std::vector<std::pair<size_t, PngSize>> of;
  std::map<size_t, std::string> read_errors;

  std::optional<PngSize> Of(size_t i) const {
    const auto it = std::lower_bound(of.begin(), of.end(), i, [](const auto& entry, size_t index) {
      return entry.first < index;
    });
    if (it == of.end() || it->first != i) return std::nullopt;
    return it->second;
  }
};

class WarningCollector {
 public:
  WarningCollector(const ScannedFolder& scanned, const NameIndex& names,
                   const std::vector<FileUses>& uses,
                   const std::vector<size_t>& previews_without_layer, PictureSizes sizes)
      : scanned_(scanned),
        catalog_(scanned.catalog),
        names_(names),
        uses_(uses),
        previews_without_layer_(previews_without_layer),
        sizes_(std::move(sizes)) {}

  // Fills the warnings of the diagnosis.
  void Collect(FolderDiagnosis& diagnosis) {
    // Sets and slot conflicts first: the files they explain get no "not used" line of their own.
    std::vector<std::string> blink_sets = IncompleteBlinkSets();
    std::vector<std::string> conflicts = SlotConflicts();
    UnusedFiles();
    EmptyPieces();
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
    diagnosis.warnings = std::move(warnings_);
    diagnosis.counted_files = std::move(counted_files_);
  }

 private:
  std::string FileNameOf(const std::string& path) const {
    return std::string(FileNameOfImagePath(catalog_.Title, path));
  }

  void Append(const std::vector<std::string>& lines) {
    warnings_.insert(warnings_.end(), lines.begin(), lines.end());
  }

  std::vector<std::string> IncompleteBlinkSets() {
    std::vector<std::string> lines;
    for (const BlinkSetSlots& set : kBlinkSets) {
      if (!(catalog_.*set.group).empty() || !LooksIntended(catalog_, set)) continue;
      std::vector<std::string> missing;
      std::vector<std::string> found;
      for (int i = 0; i < 3; ++i) {
        const std::string& frame = catalog_.*set.frames[i];
        if (frame.empty()) {
          missing.emplace_back(set.frame_names[i]);
        } else {
          found.push_back(FileNameOf(frame));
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

  std::vector<std::string> SlotConflicts() {
    std::vector<std::string> lines;
    const auto slots = CatalogSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
      const std::vector<std::string>& claims = scanned_.slot_claims[i];
      if (claims.size() < 2) continue;
      for (size_t k = 0; k + 1 < claims.size(); ++k) explained_.insert(claims[k]);
      lines.push_back("several files select the " + std::string(slots[i].role) + ": " +
                      JoinList(claims, ", ") + "; " + claims.back() +
                      " won (the last in scan order)");
    }
    return lines;
  }

  void UnusedFiles() {
    for (size_t i = 0; i < scanned_.names.size(); ++i) {
      const std::string_view name = scanned_.names[i];
      if (uses_[i].any() || explained_.contains(name)) continue;
      warnings_.push_back(std::string(name) + " is not used: " + UnusedReason(name));
    }
  }

  // A picture the document uses although a piece of its name is empty ("mouth__e.png" is the
  // preview of the variation "mouth/"): the name was most likely meant otherwise.
  void EmptyPieces() {
    for (size_t i = 0; i < scanned_.names.size(); ++i) {
      if (!uses_[i].any()) continue;  // its "not used" line says it
      const std::string_view name = scanned_.names[i];
      if (auto place = EmptyPiecePlace(name)) {
        warnings_.push_back(std::string(name) + " has an empty piece " + std::string(*place) +
                            ", so the document takes it as " +
                            JoinList(FileUseWords(name, uses_[i]), " and "));
      }
    }
  }

  void DroppedPreviews() {
    const struct {
      const std::string& before_close;
      const std::string& after_close;
      std::string_view what;
    } previews[] = {
        {scanned_.eye_preview_before_close, catalog_.EyePreview, "blink"},
        {scanned_.dark_eye_preview_before_close, catalog_.DarkEyePreview, "dark blink"}};
    for (const auto& preview : previews) {
      if (preview.before_close.empty() || !preview.after_close.empty()) continue;
      warnings_.push_back(FileNameOf(preview.before_close) + " previews the " +
                          std::string(preview.what) + ", but the " + std::string(preview.what) +
                          " set is incomplete, so it has no trigger");
    }
  }

  void MissingLayers() {
    for (const size_t k : previews_without_layer_) {
      const std::string& preview = catalog_.TriggerImages[k];
      const std::string layer = LayerFileOf(preview);
      std::string line = "the variation " + VariationOf(preview) + " (" + FileNameOf(preview) +
                         ") has no layer file " + layer;
      if (const auto near = NameDifferingInCase(layer)) {
        line += " (" + std::string(*near) + " differs in letter case)";
      }
      warnings_.push_back(line);
    }
  }

  void CaseDifferingGroups() {
    // Only a word refused for its letter case can have lost its place in a set.
    if (!catalog_.Groups.RefusedACaseVariant()) return;
    // The group word of every reference a group set would hold, with what the reference shows:
    // the blink sets and the lip flap, then every variation. Only words that Groups does not hold
    // exactly are looked at further, so a folder in order costs one lookup per variation.
    const std::vector<std::string>& groups = catalog_.Groups.words();
    const std::unordered_set<std::string_view> exact(groups.begin(), groups.end());
    const std::pair<const std::string*, std::string_view> fixed[] = {
        {&catalog_.EyeGroup, "the blink"},
        {&catalog_.DarkEyeGroup, "the dark blink"},
        {&catalog_.MouthGroup, "the lip flap"}};
    std::vector<std::string_view> lost_words;  // in the order first met
    const auto note = [&](std::string_view word) {
      if (exact.contains(word)) return;
      if (std::find(lost_words.begin(), lost_words.end(), word) == lost_words.end()) {
        lost_words.push_back(word);
      }
    };
    for (const auto& [word, shown] : fixed) {
      if (!word->empty()) note(*word);
    }
    for (const std::string& preview : catalog_.TriggerImages) note(SplitPartName(preview).first);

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
      for (const auto& [fixed_word, shown] : fixed) {
        if (!fixed_word->empty() && *fixed_word == word) show(std::string(shown));
      }
      for (const std::string& preview : catalog_.TriggerImages) {
        if (SplitPartName(preview).first == word) show(VariationOf(preview));
      }
      warnings_.push_back("group words " + Quoted(*kept) + " and " + Quoted(word) +
                          " differ only in letter case: only " + Quoted(*kept) +
                          " gets a set, so " + JoinList(shown_items, " and ") +
                          (shown_items.size() > 1 ? " get" : " gets") + " no place in it");
    }
  }

  void MissingBase() {
    if (!catalog_.BaseImage.empty()) return;
    const std::vector<std::string> words(std::begin(part_words::kBase),
                                         std::end(part_words::kBase));
    warnings_.push_back("no base image: no one-piece name with a base word (" +
                        JoinList(words, ", ") + ")");
  }

  void MissingMouthShapes() {
    std::vector<std::string> missing;
    for (const CatalogSlot& slot : CatalogSlots()) {
      if (!slot.mouth_shape.empty() && (catalog_.*slot.field).empty()) {
        missing.emplace_back(slot.mouth_shape);
      }
    }
    if (!missing.empty()) warnings_.push_back("missing mouth shapes: " + JoinList(missing, ", "));
  }

  void SizesDifferingFromBase() {
    if (catalog_.BaseImage.empty()) return;
    const std::string base = FileNameOf(catalog_.BaseImage);
    const auto base_index = IndexOf(base);
    const std::optional<PngSize> base_size = base_index ? sizes_.Of(*base_index) : std::nullopt;
    if (!base_size) return;
    std::vector<std::pair<size_t, PngSize>> differing;  // in scan order
    for (const auto& [i, size] : sizes_.of) {
      if (size.width == base_size->width && size.height == base_size->height) continue;
      // A preview picture is a thumbnail: it is drawn small on purpose.
      if (RoleOfPartName(scanned_.names[i]).kind == PartRoleKind::kPreview) continue;
      differing.emplace_back(i, size);
    }
    const std::string base_text = "the base image " + base + " is " + SizeText(*base_size);
    if (differing.size() <= kMostSizeLinesOneByOne) {
      for (const auto& [i, size] : differing) {
        warnings_.push_back(std::string(scanned_.names[i]) + " is " + SizeText(size) + ", " +
                            base_text);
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
      groups[it->second].names.emplace_back(scanned_.names[i]);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const SizeGroup& a, const SizeGroup& b) {
      return a.names.size() > b.names.size();
    });
    std::string line;
    std::string files;
    for (size_t k = 0; k < groups.size(); ++k) {
      const size_t count = groups[k].names.size();
      const std::string size = SizeText(groups[k].size);
      if (k == 0) {
        line = std::to_string(count) + (count == 1 ? " picture is " : " pictures are ") + size;
      } else {
        line += (k + 1 == groups.size() ? " and " : ", ") + std::to_string(count) +
                (count == 1 ? " is " : " are ") + size;
      }
      if (k > 0) files += "; ";
      if (groups.size() > 1) files += size + ": ";
      files += JoinList(groups[k].names, ", ");
    }
    counted_files_.emplace(warnings_.size(), std::move(files));
    warnings_.push_back(line + ", " + base_text);
  }

  void UnreadableFiles() {
    for (const auto& [i, reason] : sizes_.read_errors) {
      warnings_.push_back(std::string(scanned_.names[i]) + " cannot be read: " + reason);
    }
  }

  void NamesOutsideTheDocument() {
    // The scan checked every name; without a failure there is nothing to say.
    if (!scanned_.failure) return;
    if (auto reason = WhyNotDocumentText(catalog_.Title)) {
      warnings_.push_back("the folder name cannot go into the document: " + *reason);
    }
    for (const std::string_view name : scanned_.names) {
      if (auto reason = WhyNotDocumentText(name)) {
        warnings_.push_back(std::string(name) + " cannot go into the document: " + *reason);
      }
    }
  }

  std::optional<size_t> IndexOf(const std::string& name) const { return names_.Find(name); }

  // A name of the folder equal to name without regard to letter case. The folded names are
  // made only when a layer is missing, which a folder in order never needs.
  std::optional<std::string_view> NameDifferingInCase(const std::string& name) {
    if (names_by_folded_case_.empty()) {
      names_by_folded_case_.reserve(scanned_.names.size());
      for (const std::string_view each : scanned_.names) {
        names_by_folded_case_.emplace(FoldCase(each), each);
      }
    }
    const auto it = names_by_folded_case_.find(FoldCase(name));
    if (it == names_by_folded_case_.end()) return std::nullopt;
    return it->second;
  }

  static std::string SizeText(const PngSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
  }

  const ScannedFolder& scanned_;
  const TPartCatalog& catalog_;
  const NameIndex& names_;
  const std::vector<FileUses>& uses_;
  const std::vector<size_t>& previews_without_layer_;
  PictureSizes sizes_;
  std::unordered_map<std::string, std::string_view> names_by_folded_case_;
  std::set<std::string, std::less<>> explained_;
  std::vector<std::string> warnings_;
  std::map<size_t, std::string> counted_files_;
};

PictureSizes ReadSizes(const ScannedFolder& scanned, const NameIndex& names,
                       const std::vector<FileUses>& uses, PartFolderAccess& access,
                       SizeCheck size_check) {
  PictureSizes sizes;
  // The scan has read the base image already.
  const TPartCatalog& catalog = scanned.catalog;
  std::optional<size_t> base;
  if (!catalog.SizeText.empty()) {
    base = names.Find(FileNameOfImagePath(catalog.Title, catalog.BaseImage));
  }
  for (size_t i = 0; i < scanned.names.size(); ++i) {
    if (i == base) {
      sizes.of.emplace_back(i, PngSize{catalog.ImageWidth, catalog.ImageHeight});
      continue;
    }
    if (size_check == SizeCheck::kFixedLayers && !IsFixedLayer(uses[i])) continue;
    try {
      sizes.of.emplace_back(
          i, access.ReadPngSize(JoinFolderEntry(scanned.folder_text, scanned.names[i])));
    } catch (const FileError& error) {
      sizes.read_errors.emplace(i, error.reason());
    }
  }
  return sizes;
}

}  // namespace

FolderDiagnosis DiagnoseFolder(const ScannedFolder& scanned, PartFolderAccess& access,
                               SizeCheck size_check) {
  FolderDiagnosis diagnosis;
  if (scanned.names.empty()) return diagnosis;
  const NameIndex names(scanned.names);
  std::vector<size_t> previews_without_layer;
  std::vector<FileUses> uses = MarkUses(scanned, names, previews_without_layer);
  PictureSizes sizes = ReadSizes(scanned, names, uses, access, size_check);
  WarningCollector(scanned, names, uses, previews_without_layer, std::move(sizes))
      .Collect(diagnosis);
  diagnosis.uses = std::move(uses);
  return diagnosis;
}
