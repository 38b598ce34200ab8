/*
 * Builds a DocumentModel from lip-sync XML in one streaming pass. ReadDocumentModel hands the XML
 * reader's start, end and text callbacks to a ModelReader. The reader keeps a stack of roles for
 * the open elements and gives each new element a role from its parent's role, so everything under
 * an element of no interest is skipped. Text of Size and RootImageName is gathered across pieces
 * and stored when the outer element closes, and entries are finished on their end tag. Finish must
 * run after the last callback, because selection items and loose triggers depend on every Trigger
 * read.
 */
#include "render/document_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/document_texts.h"
#include "render/page_numbers.h"

namespace {

using namespace document_texts;

// What an open element is to the model: the roles below the root are read only inside the first
// element of their kind, as the page reads the first Images, Triggers and Mouths.
enum class Role { kOther, kRoot, kText, kImages, kEntry, kTriggers, kSelection, kMouths };

// The attribute's value as the page's getAttribute gives it: nullopt when it is absent.
std::optional<std::string> Attribute(const XmlStartTag& tag, std::string_view name) {
  const std::string* value = tag.Find(name);
  // Copies the found value out, so the result does not depend on the tag once the callback
  // returns.
  return value == nullptr ? std::nullopt : std::optional<std::string>(*value);
}

// The value, or "" when absent or empty: the page's `attribute(...) || ''`.
std::string AttributeOrEmpty(const XmlStartTag& tag, std::string_view name) {
  const std::string* value = tag.Find(name);
  // An empty value and an absent one both come out as the empty string, so callers cannot tell
  // them apart.
  return value == nullptr ? std::string() : *value;
}

// The Size element's text as WIDTH,HEIGHT of decimal digits, nothing around them.
std::optional<std::pair<double, double>> ReadSize(std::string_view text) {
  // Only the first comma splits. Anything after it, including another comma, goes to the height,
  // which ReadDecimalDigits then reads as NaN, so 1,2,3 is no size.
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const double width = ReadDecimalDigits(text.substr(0, comma));
  const double height = ReadDecimalDigits(text.substr(comma + 1));
  // One bad side leaves the whole size unread rather than half read: 300,-1 or a leading space
  // gives nullopt.
  if (std::isnan(width) || std::isnan(height)) return std::nullopt;
  return std::pair(width, height);
}

// Start, Text and End must come in document order with each Start matched by one End, and Finish
// comes once after them. Between callbacks it holds the role stack, the one entry being built, the
// raw selections and the text being gathered.
class ModelReader {
 public:
  explicit ModelReader(DocumentModel& model) : model_(model) {}

  void Start(const XmlStartTag& tag) {
    const Role parent = roles_.empty() ? Role::kOther : roles_.back();
    // A new element is kOther unless its parent's role gives it another, and a kOther element's
    // whole subtree stays kOther, so it is ignored.
    Role role = Role::kOther;
    if (roles_.empty()) {
      role = Role::kRoot;
    } else if (parent == Role::kText) {
      // Everything nested in a text element is text too, so 3<!-- c -->00 or 2<b>8</b>0 join into
      // one string.
      role = Role::kText;
    } else if (parent == Role::kRoot) {
      role = StartRootChild(tag);
    } else if (parent == Role::kImages) {
      role = StartEntry(tag);
    } else if (parent == Role::kEntry && tag.name == kImageElement &&
               entry_.kind != EntryKind::kImage) {
      // Inside a Set or Animation, Image children become references in document order, and
      // FinishEntry sorts them. Inside an Image entry they are ignored. A missing or non-digit
      // index reads as NaN.
      entry_.refs.push_back({ReadDecimalDigits(AttributeOrEmpty(tag, kIndexAttribute)),
                             AttributeOrEmpty(tag, kImageNameAttribute)});
    } else if (parent == Role::kTriggers) {
      role = StartTriggersChild(tag);
    } else if (parent == Role::kSelection && tag.name == kItemElement) {
      // back() is the Selection just opened, since StartTriggersChild pushes it before its role
      // goes on the stack. Names stay raw here because Triggers after the Selection may still
      // define them.
      raw_selections_.back().push_back(AttributeOrEmpty(tag, kItemTriggerAttribute));
    } else if (parent == Role::kMouths) {
      StartMouthsChild(tag);
    }
    // Every element is pushed, whatever its role, so each End pops exactly the role its Start
    // pushed.
    roles_.push_back(role);
  }

  void End() {
    const Role role = roles_.back();
    roles_.pop_back();
    if (role == Role::kEntry) FinishEntry();
    // Only the outermost text element stores the text. A nested one, such as a b inside Size,
    // closes without storing.
    if (role == Role::kText && (roles_.empty() || roles_.back() != Role::kText)) {
      *text_target_ = std::move(text_);
      // Cleared after the move because a moved-from string's contents are unspecified, and the
      // next capture must start empty.
      text_.clear();
    }
  }

  void Text(std::string_view piece) {
    // Text outside a text element, such as whitespace between tags, is dropped.
    if (!roles_.empty() && roles_.back() == Role::kText) text_.append(piece);
  }

  // What needs every Trigger first: the selections' items and the triggers outside them.
  void Finish() {
    std::unordered_set<std::string> in_selection;
    for (const std::vector<std::string>& raw : raw_selections_) {
      ModelSelection selection;
      for (const std::string& name : raw) {
        // An item no Trigger defines has no button and counts as on: it is no choice at all.
        if (!model_.trigger_names.contains(name)) continue;
        // Positions are counted after undefined names are dropped, so they index selection.items.
        // In ghost, C, D, B with ghost undefined, B is at (1, 2).
        model_.places_of[name].emplace_back(model_.selections.size(), selection.items.size());
        selection.items.push_back(name);
        in_selection.insert(name);
      }
      // A selection left with no items is still added, so selection indices keep the document's
      // Selection order.
      model_.selections.push_back(std::move(selection));
    }
    std::unordered_set<std::string> loose_seen;
    for (const std::string& name : trigger_order_) {
      // trigger_order_ repeats a name that two Triggers share, and loose_seen keeps only its
      // first.
      if (!in_selection.contains(name) && loose_seen.insert(name).second) {
        model_.loose_triggers.push_back(name);
      }
    }
    // Parsed only here, once the text is complete; a document without Size leaves size nullopt.
    if (size_text_.has_value()) model_.size = ReadSize(*size_text_);
    model_.root_name = root_text_;
  }

 private:
  Role StartRootChild(const XmlStartTag& tag) {
    // first(seen) is true only on its first call for a flag. A second Size, RootImageName, Images,
    // Triggers or Mouths therefore becomes kOther, and its contents are ignored.
    const auto first = [&](bool& seen) {
      const bool was = seen;
      seen = true;
      return !was;
    };
    if (tag.name == kSizeElement && first(seen_size_)) return CaptureText(size_text_);
    if (tag.name == kRootImageNameElement && first(seen_root_)) return CaptureText(root_text_);
    if (tag.name == kImagesElement && first(seen_images_)) return Role::kImages;
    if (tag.name == kTriggersElement && first(seen_triggers_)) return Role::kTriggers;
    if (tag.name == kMouthsElement && first(seen_mouths_)) return Role::kMouths;
    return Role::kOther;
  }

  Role CaptureText(std::optional<std::string>& target) {
    // Set on open, so an empty element gives an empty string rather than nullopt.
    target = std::string();
    // Points at size_text_ or root_text_, both members of this reader, so End can still write
    // through it.
    text_target_ = &target;
    return Role::kText;
  }

  Role StartEntry(const XmlStartTag& tag) {
    // Reset so no references or fields of the previous entry carry over.
    entry_ = ModelEntry();
    if (tag.name == kImageElement) {
      entry_.kind = EntryKind::kImage;
      entry_.path = AttributeOrEmpty(tag, kPathAttribute);
    } else if (tag.name == kAnimationElement) {
      entry_.kind = EntryKind::kAnimation;
      entry_.count = ReadDecimalDigits(AttributeOrEmpty(tag, kCountAttribute));
      // The page reads a missing interval as Number(null), 0.
      entry_.interval = ReadPageNumber(AttributeOrEmpty(tag, kIntervalAttribute));
    } else if (tag.name == kSetElement) {
      entry_.kind = EntryKind::kSet;
    } else {
      // An unknown child makes no entry and stays kOther, so its Image children are not taken as
      // references.
      return Role::kOther;
    }
    entry_.name = AttributeOrEmpty(tag, kNameAttribute);
    // Attribute keeps an absent trigger as nullopt, apart from an empty one.
    entry_.trigger = Attribute(tag, kTriggerAttribute);
    return Role::kEntry;
  }

  void FinishEntry() {
    ModelEntry& entry = entry_;
    // NaN fails every comparison, which would break the sort's ordering, so it maps to infinity
    // and unnumbered references sort last. Indices x, 10, none, 2, 02 sort to 2, 02, 10, x, none,
    // and stable_sort keeps ties in document order.
    const auto order = [](double index) {
      return std::isnan(index) ? std::numeric_limits<double>::infinity() : index;
    };
    std::stable_sort(entry.refs.begin(), entry.refs.end(),
                     [&](const EntryReference& a, const EntryReference& b) {
                       return order(a.index) < order(b.index);
                     });
    if (entry.kind == EntryKind::kAnimation) {
      // A count that is not positive shows the first picture only; an interval that is not a
      // positive finite number of seconds never moves.
      if (!(entry.count > 0)) entry.count = 1;
      if (!(entry.interval > 0) || !std::isfinite(entry.interval)) {
        entry.interval = std::numeric_limits<double>::infinity();
      }
      // The first reference of each step within the count is that step's frame.
      for (const EntryReference& ref : entry.refs) {
        // A reference at or past the count gets no frame, and neither does one with a NaN index,
        // since the comparison is then false.
        if (!(ref.index < entry.count)) continue;
        // Sorting puts equal steps side by side, so the first of a step is kept. With count 4 and
        // refs 3 s3, 1 s1, 3 later, 4 beyond, x beyond, the frames are (1, s1) and (3, s3).
        if (!entry.frames.empty() && entry.frames.back().step == ref.index) continue;
        entry.frames.push_back({ref.index, ref.image_name});
      }
    }
    // The name is copied before the entry is moved, so the key does not depend on the moved-from
    // object. try_emplace leaves an existing entry in place, so the first entry of a name wins.
    const std::string name = entry.name;
    model_.entries.try_emplace(name, std::move(entry));
  }

  Role StartTriggersChild(const XmlStartTag& tag) {
    if (tag.name == kTriggerElement) {
      const std::string name = AttributeOrEmpty(tag, kNameAttribute);
      model_.trigger_names.insert(name);
      const std::string* is_default = tag.Find(kDefaultAttribute);
      // Only the exact kDefaultOn text marks a default. Another value, such as yes in the tests,
      // or no attribute leaves the trigger off.
      if (is_default != nullptr && *is_default == kDefaultOn) model_.default_names.insert(name);
      trigger_order_.push_back(name);
      return Role::kOther;
    }
    if (tag.name == kSelectionElement) {
      // Pushed before the role is returned, so Start can find it for the Selection's Items.
      raw_selections_.emplace_back();
      return Role::kSelection;
    }
    return Role::kOther;
  }

  void StartMouthsChild(const XmlStartTag& tag) {
    // Only the first Default counts. A Default without an image name leaves default_mouth nullopt.
    if (tag.name == kDefaultElement && !seen_default_mouth_) {
      seen_default_mouth_ = true;
      model_.default_mouth = Attribute(tag, kImageNameAttribute);
    } else if (tag.name == kAttachElement) {
      // try_emplace keeps the first Attach for each symbol. A missing symbol is stored under the
      // empty string.
      model_.mouth_of_symbol.try_emplace(AttributeOrEmpty(tag, kSymbolAttribute),
                                         AttributeOrEmpty(tag, kImageNameAttribute));
    }
  }

  DocumentModel& model_;
  std::vector<Role> roles_;
  // One entry at a time is enough, because entries start only as children of Images and a Set or
  // Animation inside an entry becomes kOther.
  ModelEntry entry_;
  std::vector<std::vector<std::string>> raw_selections_;
  std::string text_;
  std::optional<std::string>* text_target_ = nullptr;
  std::vector<std::string> trigger_order_;
  std::optional<std::string> size_text_, root_text_;
  bool seen_size_ = false, seen_root_ = false;
  bool seen_images_ = false, seen_triggers_ = false, seen_mouths_ = false;
  bool seen_default_mouth_ = false;
};

}  // namespace

// The transparent NameHash and std::equal_to<> let a string_view look up a std::string key
// directly.
const ModelEntry* DocumentModel::Find(std::string_view name) const {
  const auto found = entries.find(name);
  return found == entries.end() ? nullptr : &found->second;
}

XmlFault ReadDocumentModel(std::string_view text, DocumentModel& model) {
  // Reset first so nothing from a previous read remains in the model.
  model = DocumentModel();
  ModelReader reader(model);
  XmlHandlers handlers;
  // The lambdas capture reader by reference, and they are used only within the ReadXml call below.
  handlers.start_tag = [&](const XmlStartTag& tag) { reader.Start(tag); };
  handlers.end_tag = [&](std::string_view) { reader.End(); };
  handlers.text = [&](std::string_view piece) { reader.Text(piece); };
  XmlFault fault = ReadXml(text, handlers);
  // Finish runs even after a fault, so the selections and loose triggers reflect whatever part was
  // read.
  reader.Finish();
  return fault;
}

const std::string* FrameAtStep(const ModelEntry& animation, double step) {
  const std::vector<AnimationFrame>& frames = animation.frames;
  if (frames.empty()) return nullptr;
  // Frames are in ascending step order, so upper_bound finds the first frame that starts after
  // step.
  auto after = std::upper_bound(frames.begin(), frames.end(), step,
                                [](double s, const AnimationFrame& f) { return s < f.step; });
  // Before the first frame the cycle still shows its last one.
  if (after == frames.begin()) return &frames.back().image_name;
  // With frames (1, s1) and (3, s3), step 2 gives s1, step 3 gives s3, and step 0 falls before the
  // first frame, so it gives s3.
  return &std::prev(after)->image_name;
}
