// Where two layer rules apply to one layer, the one listed first decides what it becomes.

#include "import/layer_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "import/import_plan.h"
#include "import/planning_tree.h"
#include "import/test_painting.h"
#include "layered/psd_reader.h"
#include "test_support/test_folder.h"

namespace {

// A 4x4 picture with one opaque pixel, a different one for each n.
TestPicture Dot(int n) {
  TestPicture picture = BlankTestPicture(4);
  // For n = 5 the rectangle is {1, 1, 2, 2}, a single cell; n from 0 to 15 gives sixteen different
  // cells.
  FillTestPicture(picture, {n / 4, n % 4, n / 4 + 1, n % 4 + 1}, 200, 0, 0);
  return picture;
}

// Takes the layer by value and returns the marked copy, so it can wrap a TestPictureLayer call
// inside a list.
TestLayer Clipped(TestLayer layer) {
  layer.clipping = true;
  return layer;
}

// Depth first over the whole tree by full path such as "memo/note"; the first match wins, nullptr
// when none, and the pointer lives only as long as layers.
const PlanningLayer* Find(const std::vector<PlanningLayer>& layers, const std::string& path) {
  for (const PlanningLayer& layer : layers) {
    if (layer.layer->path == path) return &layer;
    if (const PlanningLayer* inside = Find(layer.children, path)) return inside;
  }
  return nullptr;
}

// Finds a rule by its what text, so a renamed rule fails the test with a message; the false it
// then returns makes the caller's EXPECT_TRUE fail as well.
bool Applies(std::string_view what, const PlanningLayer& layer) {
  for (const LayerRule& rule : LayerRules()) {
    if (rule.what == what) return rule.applies(layer);
  }
  ADD_FAILURE() << "no rule " << what;
  return false;
}

struct Fate {
  const char* path;
  LayerFate::Kind kind;
  const char* part;
};

struct Case {
  const char* what;
  // A function rather than a list, so each case builds its layers afresh.
  std::vector<TestLayer> (*layers)();  // bottom first
  const char* path;                    // the layer both rules apply to
  const char* first;                   // the rule listed first, which decides
  const char* second;
  std::vector<Fate> fates;  // what the plan makes of the layer, or of its layers
};

TEST(LayerRulesTest, TheFirstOfTwoRulesThatApplyDecides) {
  using F = LayerFate::Kind;
  const Case kCases[] = {
      {"a layer named as the fore picture, clipped to a named part, is drawn with that part",
       [] {
         return std::vector<TestLayer>{TestPictureLayer("base", Dot(0)),
                                       TestPictureLayer("hat_red", Dot(1)),
                                       Clipped(TestPictureLayer("fore", Dot(1)))};
       },
       "fore",
       "clipped to a named part",
       "base or fore word",
       {{"fore", F::kInPart, "hat_red"}}},
      {"a layer named as a part, clipped to a named part, is drawn with that part",
       [] {
         return std::vector<TestLayer>{TestPictureLayer("base", Dot(0)),
                                       TestPictureLayer("hat_red", Dot(1)),
                                       Clipped(TestPictureLayer("hat_blue", Dot(1)))};
       },
       "hat_blue",
       "clipped to a named part",
       "part file name",
       {{"hat_blue", F::kInPart, "hat_red"}}},
      {"a hidden group is looked into: a part inside is a part, its other layers are hidden",
       [] {
         std::vector<TestLayer> layers{TestPictureLayer("base", Dot(0))};
         // The trailing true is what leaves memo hidden, so that "not shown" applies to it as well
         // as "other group".
         AppendTestGroup(layers, "memo",
                         {TestPictureLayer("note", Dot(1)), TestPictureLayer("hat_red", Dot(2))},
                         true);
         return layers;
       },
       "memo",
       "other group",
       "not shown",
       {{"memo/note", F::kInHiddenGroup, ""}, {"memo/hat_red", F::kPart, "hat_red"}}},
  };
  TempFolder work("rules");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TestPainting painting;
    painting.width = painting.height = 4;
    painting.layers = c.layers();
    // The painting goes through a written file and the reader, so the rules see layers as an
    // import would.
    WriteFileBytes(work.File("chara.psd"), WritePainting(painting));
    const LayeredFile file = ReadLayeredFile(work.File("chara.psd"));

    const std::vector<PlanningLayer> tree = PlanningTree(file.layers);
    const PlanningLayer* layer = Find(tree, c.path);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(Applies(c.first, *layer));
    EXPECT_TRUE(Applies(c.second, *layer));

    // Every fate of a layer: a layer the losing rule also planned would have two.
    std::map<std::string, std::vector<std::pair<F, std::string>>> fates;
    for (const LayerFate& fate : PlanImport(file).fates) {
      fates[fate.path].emplace_back(fate.kind, fate.part);
    }
    // Indexing inserts an empty list for a path the plan never names, so a missing fate fails the
    // same comparison as a doubled one.
    for (const Fate& fate : c.fates) {
      const std::vector<std::pair<F, std::string>> expected{{fate.kind, fate.part}};
      EXPECT_EQ(fates[fate.path], expected) << fate.path;
    }
  }
}

}  // namespace
