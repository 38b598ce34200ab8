#pragma once

#include <string>
#include <vector>

#include "catalog/catalog_slots.h"
#include "import/part_file_name.h"
#include "layered/layered_file.h"

// How a layered painting becomes a parts folder: which layers each part picture draws, and what
// became of every layer.

// One picture of the parts folder.
struct PlannedPart {
  enum class Kind { kBase, kFore, kNamed, kEyeFrame, kMouthShape, kChoice, kDrawnPreview };
  Kind kind = Kind::kNamed;
  std::string file_name;             // without ".png": "eye_open", "眉_通常"
  std::vector<const Layer*> layers;  // drawn together, in the painting's order
  std::string group;                 // the group word of file_name: "eye", "mouth", "眉"
  bool shown = false;                // the painting shows it (its layer and groups are visible)
  std::string source_path;           // the layer or group it comes from (empty for base, fore)
  // kDrawnPreview: the parts (indices into ImportPlan::parts) that show the character in the
  // previewed state, bottom to top; the preview lays their pictures over each other.
  std::vector<size_t> state_parts;
};

// What became of one layer, for the check report.
struct LayerFate {
  enum class Kind {
    kPart,           // drawn into part (its own picture)
    kInPart,         // inside a group drawn as the picture part
    kUnderChoices,   // unmarked layer of a set below all its pictures: drawn under each
    kOverChoices,    // unmarked layer of a set above all its pictures: drawn over each
    kAmongChoices,   // unmarked layer of a set between its pictures: drawn with each in place
    kBase,           // merged into the base layer
    kFore,           // merged into the fore layer
    kHidden,         // left out: hidden and no part
    kInHiddenGroup,  // left out: inside a hidden group
  };
  std::string path;
  Kind kind = Kind::kBase;
  std::string part;  // kPart, kInPart: the file name; k...Choices: the set's path
};

struct ImportWarning {
  enum class Kind {
    kMovedChangesPicture,  // layer: a layer between parts, moved to side, changes the picture
    kNotDefaultShown,      // layer: the painting shows this choice; other: the default choice
                           // (empty: none), which the document shows otherwise in pixels
                           // within where
    kSamePart,             // layer: a second layer giving the part other
    kNoParts,              // nothing of the painting is a part: everything is the base layer
    kRenamed,              // layer: its part is written as other, for the reason renamed_for
    kWholePictureIsBase,   // no layer has pixels: the painting's composite is the base part
    kIncompleteBlink,      // layer: a frame of a blink that lacks the frames missing
    kMissingMouthShapes,   // layer: a mouth group without the shapes missing
    kLooksLikeFrame,       // layer: a shown child of the eye group other, named as a frame
                           // though none; words: the frames' words in the group's script
    kLooksLikeShape,       // the same in a mouth group, words: the shapes' words
    kDiffersFromComposite,  // the painting's stored composite differs in pixels within where;
                            // words: the shown layers with features the import does not draw
    kStackedOtherwise,  // layer: painted under other, but drawn over it by the document, which
                        // shows the character otherwise in pixels within where
  };
  Kind kind;
  std::string layer;
  std::string other;  // kMovedChangesPicture: "base" or "fore"; kRenamed: the file name
  PartNameChange renamed_for = PartNameChange::kNone;
  // kIncompleteBlink, kMissingMouthShapes: the places missing, and for each the layer name that
  // would fill it, in the painter's script ("thin", "薄目", "エ").
  std::vector<Slot> missing = {};
  std::vector<std::string> words = {};
  int64_t pixels = 0;  // kNotDefaultShown, kDiffersFromComposite, kStackedOtherwise
  LayerRect where = {};
};

struct ImportPlan {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<PlannedPart> parts;  // file names unique
  std::vector<LayerFate> fates;    // every layer, top of the stack first as a painter reads it
  std::vector<ImportWarning> warnings;
};

ImportPlan PlanImport(const LayeredFile& file);
