/*
 * Tests the folder scan over a fake folder, through ScanIntoCatalog and ScanPartFolder. It covers
 * which slots each file name fills, and how the sorted listing decides which file wins. It also
 * checks that a new scan starts from an empty catalogue, and that finding nothing or failing
 * leaves the catalogue as it was. Stray names and preview copies must add nothing. Describe turns
 * a catalogue into one string, so each case compares a single text.
 */
#include "catalog/part_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/file_error.h"
#include "base/platform_path.h"
#include "test_support/fake_folder.h"
#include "test_support/scan_into_catalog.h"

namespace {

// The filled slots of a catalogue, one "Field=value" per line, lists joined with "|".
std::string Describe(const TPartCatalog& c) {
  std::string text;
  // Empty values print nothing, so an empty slot or group is absent from the text, and a folder
  // that fills nothing expects "".
  const auto add = [&](const char* field, const std::string& value) {
    if (!value.empty()) text += std::string(field) + "=" + value + "\n";
  };
  // Serves both TriggerImages and the iterable GroupList, joining items with "|": {"a", "b"} gives
  // "a|b".
  const auto join = [](const auto& list) {
    std::string joined;
    for (const std::string& item : list) joined += (joined.empty() ? "" : "|") + item;
    return joined;
  };
  // The fields appear in this fixed order, which every expected string follows (MouthPreview
  // before MouthGroup).
  add("BaseImage", c.slot(Slot::kBase));
  add("ForeImage", c.slot(Slot::kFore));
  add("EyeGroup", c.EyeGroup);
  add("EyePreview", c.slot(Slot::kBlinkPreview));
  add("EyeOpen", c.slot(Slot::kEyeOpen));
  add("EyeThin", c.slot(Slot::kEyeThin));
  add("EyeClose", c.slot(Slot::kEyeClose));
  add("DarkEyeGroup", c.DarkEyeGroup);
  add("DarkEyePreview", c.slot(Slot::kDarkBlinkPreview));
  add("DarkEyeOpen", c.slot(Slot::kDarkEyeOpen));
  add("DarkEyeThin", c.slot(Slot::kDarkEyeThin));
  add("DarkEyeClose", c.slot(Slot::kDarkEyeClose));
  add("MouthPreview", c.slot(Slot::kLipFlapPreview));
  add("MouthGroup", c.MouthGroup);
  add("MouthA", c.slot(Slot::kMouthA));
  add("MouthAA", c.slot(Slot::kMouthAA));
  add("MouthI", c.slot(Slot::kMouthI));
  add("MouthU", c.slot(Slot::kMouthU));
  add("MouthE", c.slot(Slot::kMouthE));
  add("MouthO", c.slot(Slot::kMouthO));
  add("MouthXO", c.slot(Slot::kMouthXO));
  add("MouthNN", c.slot(Slot::kMouthNN));
  add("TriggerImages", join(c.TriggerImages));
  add("Groups", join(c.Groups));
  add("SizeText", c.SizeText);
  return text;
}

// A label for SCOPED_TRACE, the file names, and the Describe text expected after scanning folder
// /x/c, whose title c begins every path.
struct ScanCase {
  const char* what;
  std::vector<std::string> names;  // in any order: the scan sorts them
  const char* expected;
};

TEST(ScanPartFolderTest, FillsSlotsByName) {
  // With only normal frames, DarkEyeClose still shows eye_close.png, since the dark closed eye is
  // the closed eye, yet DarkEyeGroup stays empty because the dark set lacks frames. With mixed
  // spellings the 目 names sort after eye_open.png, so the last group word met is 目. mouth_a.png
  // sorts before 口_あ.png, so it fills the empty aa slot before 口_あ takes a.
  const ScanCase cases[] = {
      {"complete normal blink set, no dark frames",
       {"eye_open.png", "eye_thin.png", "eye_close.png"},
       "EyeGroup=eye\nEyeOpen=c/eye_open.png\nEyeThin=c/eye_thin.png\nEyeClose=c/eye_close.png\n"
       "DarkEyeClose=c/eye_close.png\nGroups=eye\n"},
      {"complete dark set only",
       {"目_開目(暗).png", "目_薄目(暗).png", "目_閉目.png"},
       "EyeClose=c/目_閉目.png\nDarkEyeGroup=目\nDarkEyeOpen=c/目_開目(暗).png\n"
       "DarkEyeThin=c/目_薄目(暗).png\nDarkEyeClose=c/目_閉目.png\nGroups=目\n"},
      {"both blink sets add the group once, previews kept",
       {"eye_open.png", "eye_thin.png", "eye_close.png", "eye_dark.png", "eye_thindark.png",
        "eye_open_p.png", "eye_dark_p.png"},
       "EyeGroup=eye\nEyePreview=c/eye_open_p.png\nEyeOpen=c/eye_open.png\n"
       "EyeThin=c/eye_thin.png\nEyeClose=c/eye_close.png\nDarkEyeGroup=eye\n"
       "DarkEyePreview=c/eye_dark_p.png\nDarkEyeOpen=c/eye_dark.png\n"
       "DarkEyeThin=c/eye_thindark.png\nDarkEyeClose=c/eye_close.png\n"
       "TriggerImages=c/eye_dark_p.png|c/eye_open_p.png\nGroups=eye\n"},
      {"mixed spellings: the group word of the last name met",
       {"eye_open.png", "目_薄目.png", "目_閉目.png"},
       "EyeGroup=目\nEyeOpen=c/eye_open.png\nEyeThin=c/目_薄目.png\nEyeClose=c/目_閉目.png\n"
       "DarkEyeClose=c/目_閉目.png\nGroups=目\n"},
      {"a preview without frames: emptied, but its group stays",
       {"eye_open_p.png"},
       "TriggerImages=c/eye_open_p.png\nGroups=eye\n"},
      {"one a image fills a and aa",
       {"mouth_a.png"},
       "MouthGroup=mouth\nMouthA=c/mouth_a.png\nMouthAA=c/mouth_a.png\nGroups=mouth\n"},
      {"a real aa image wins whatever the order",
       {"mouth_aa.png", "mouth_a.png"},
       "MouthGroup=mouth\nMouthA=c/mouth_a.png\nMouthAA=c/mouth_aa.png\nGroups=mouth\n"},
      {"two a images: a takes the later, aa keeps the earlier",
       {"mouth_a.png", "口_あ.png"},
       "MouthGroup=口\nMouthA=c/口_あ.png\nMouthAA=c/mouth_a.png\nGroups=mouth|口\n"},
      {"o fills xo until a real xo image comes",
       {"口_お.png", "口_ぉ.png", "口_い.png", "口_う.png", "口_え.png", "口_ん.png",
        "口_通常_p.png"},
       "MouthPreview=c/口_通常_p.png\nMouthGroup=口\nMouthI=c/口_い.png\nMouthU=c/口_う.png\n"
       "MouthE=c/口_え.png\nMouthO=c/口_お.png\nMouthXO=c/口_ぉ.png\nMouthNN=c/口_ん.png\n"
       "TriggerImages=c/口_通常_p.png\nGroups=口\n"},
      {"an unknown mouth state still names the group",
       {"mouth_smile.png"},
       "MouthGroup=mouth\nGroups=mouth\n"},
      {"two-piece names outside the eye and mouth groups do nothing",
       {"hair_long.png", "EYE_open.png", "eye_Open.png"},
       // eye_Open sets the eye group, which the incomplete set then drops
       ""},
      {"a preview adds its path and group",
       {"hair_long_p.png"},
       "TriggerImages=c/hair_long_p.png\nGroups=hair\n"},
      {"group words differing in case keep the first spelling",
       {"Hair_long_p.png", "hair_short_p.png"},
       "TriggerImages=c/Hair_long_p.png|c/hair_short_p.png\nGroups=Hair\n"},
      {"fore layer; the last of several wins",
       {"fore.png", "front.png"},
       "ForeImage=c/front.png\n"},
      {"unrecognised one-piece words", {"foo.png", "bar.png"}, ""},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFolder folder;
    folder.names = c.names;
    TPartCatalog catalog;
    ASSERT_TRUE(ScanIntoCatalog(catalog, "/x/c", folder));
    EXPECT_EQ(Describe(catalog), c.expected);
    EXPECT_EQ(catalog.Title, "c");
  }
}

// Both back.png and base.png select the base slot; both are opened for their size, in sorted
// order, and the last one read sets the slot and the size.
TEST(ScanPartFolderTest, ReadsEveryBaseImageAndKeepsTheLast) {
  FakeFolder folder;
  folder.names = {"base.png", "back.png", "eye_open.png"};
  // Full paths are joined with the platform's separator ("\\" on Windows).
  const std::string back = JoinFolderEntry("/x/c", "back.png");
  const std::string base = JoinFolderEntry("/x/c", "base.png");
  // Only the two base files get sizes; eye_open.png is never opened, as the opened list shows.
  folder.sizes["back.png"] = {100, 200};
  folder.sizes["base.png"] = {480, 640};
  TPartCatalog catalog;
  ASSERT_TRUE(ScanIntoCatalog(catalog, "/x/c", folder));
  // Sorted: back.png before base.png.
  EXPECT_EQ(folder.opened, (std::vector<std::string>{back, base}));
  EXPECT_EQ(catalog.slot(Slot::kBase), "c/base.png");
  EXPECT_EQ(catalog.SizeText, "480,640");
  EXPECT_EQ(catalog.ImageWidth, 480);
  EXPECT_EQ(catalog.ImageHeight, 640);
}

// A second scan into the same catalogue must replace it whole: the slots, groups and base size of
// the first folder all disappear.
TEST(ScanPartFolderTest, ANewScanStartsFromNothing) {
  FakeFolder with_base;
  with_base.names = {"body.png", "hair_long_p.png"};
  with_base.sizes["body.png"] = {400, 600};
  TPartCatalog catalog;
  ASSERT_TRUE(ScanIntoCatalog(catalog, "/x/c", with_base));

  FakeFolder without_base;
  without_base.names = {"fore.png"};
  ASSERT_TRUE(ScanIntoCatalog(catalog, "/y/d", without_base));
  EXPECT_EQ(Describe(catalog), "ForeImage=d/fore.png\n");
  // The earlier folder's size is not carried over into a folder without a base image.
  EXPECT_EQ(catalog.ImageWidth, 0);
  EXPECT_EQ(catalog.ImageHeight, 0);
}

// A folder with no PNG and an empty folder text both make ScanIntoCatalog return false, with the
// catalogue unchanged.
TEST(ScanPartFolderTest, FindsNothingWithoutTouchingTheCatalogue) {
  FakeFolder filled;
  filled.names = {"fore.png"};
  TPartCatalog catalog;
  ASSERT_TRUE(ScanIntoCatalog(catalog, "/x/c", filled));
  // The defaulted operator== compares every field, so any change made by the failed scans would
  // show.
  const TPartCatalog before = catalog;

  FakeFolder empty;
  EXPECT_FALSE(ScanIntoCatalog(catalog, "/x/empty", empty));
  // An empty folder text names no folder at all, even if listing "" would find files.
  EXPECT_FALSE(ScanIntoCatalog(catalog, "", filled));
  EXPECT_EQ(catalog, before);
}

// The title is the last path component: with a trailing separator or the root it is empty, and the
// paths then begin with "/".
TEST(ScanPartFolderTest, TitleAndPathsFollowTheFolderText) {
  FakeFolder folder;
  folder.names = {"fore.png"};
  const struct {
    const char* folder_text;
    const char* title;
    const char* fore;
  } cases[] = {
      {"/home/u/chara", "chara", "chara/fore.png"},
      {"/home/u/chara/", "", "/fore.png"},
      {"chara", "chara", "chara/fore.png"},
      {"/", "", "/fore.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder_text);
    TPartCatalog catalog;
    ASSERT_TRUE(ScanIntoCatalog(catalog, c.folder_text, folder));
    EXPECT_EQ(catalog.Title, c.title);
    EXPECT_EQ(catalog.slot(Slot::kFore), c.fore);
  }
}

// Each failing scan must throw a FileError naming the path and reason, and the catalogue must
// still equal the one from the good scan.
TEST(ScanPartFolderTest, FailuresLeaveTheCatalogueAsItWas) {
  FakeFolder good;
  good.names = {"fore.png"};
  TPartCatalog catalog;
  ASSERT_TRUE(ScanIntoCatalog(catalog, "/x/c", good));
  const TPartCatalog before = catalog;

  // In the first case the fake folder has no size for base.png, and the error names that file. In
  // the second, the stray byte sits in the folder's own name, so the error names the folder text
  // itself.
  const struct {
    const char* what;
    const char* folder;
    std::vector<std::string> names;
    std::string path;
    const char* reason;
  } cases[] = {
      {"unreadable base",
       "/x/d",
       {"base.png", "fore.png"},
       JoinFolderEntry("/x/d", "base.png"),
       "not a PNG file"},
      // A file name that cannot go into the document is left out (see below); the folder's own
      // name is in every path of it.
      {"folder name not valid UTF-8",
       "/x/d\xff",
       {"a.png"},
       "/x/d\xff",
       "the name is not valid UTF-8 (byte 0xFF at offset 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFolder bad;
    bad.names = c.names;
    // ADD_FAILURE runs only when the scan returns instead of throwing.
    try {
      ScanIntoCatalog(catalog, c.folder, bad);
      ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), c.path);
      EXPECT_EQ(error.reason(), c.reason);
    }
    EXPECT_EQ(catalog, before);
  }
}

// ScanPartFolder is called directly, since preview_copies and names_left_out live in the scan and
// not in the catalogue.
TEST(ScanPartFolderTest, StrayNamesAndPreviewCopiesAddNothing) {
  // In the numbered copies, " (" sorts before ".", so "brow_normal_p (1).png" comes first and
  // becomes the preview; the other two are recorded as its copies, in scan order.
  const struct {
    const char* what;
    std::vector<std::string> names;
    std::vector<std::string> left_out;
    std::vector<std::string> copies;  // "copy < kept"
    const char* triggers;
  } cases[] = {
      {"a file manager's copy of a preview",
       {"brow_angry_p.png", "brow_angry_p - コピー.png", "brow_angry.png"},
       {},
       // The copy sorts first, so it is the preview; either picture shows the same.
       {"brow_angry_p.png < brow_angry_p - コピー.png"},
       "c/brow_angry_p - コピー.png"},
      {"numbered copies of a default choice",
       {"brow_normal_p.png", "brow_normal_p (1).png", "brow_normal_p (2).png", "brow_normal.png"},
       {},
       {"brow_normal_p (2).png < brow_normal_p (1).png",
        "brow_normal_p.png < brow_normal_p (1).png"},
       "c/brow_normal_p (1).png"},
      {"the same state in another group is another choice",
       {"brow_angry_p.png", "mouth_angry_p.png"},
       {},
       {},
       "c/brow_angry_p.png|c/mouth_angry_p.png"},
      {"names that cannot go into the document",
       {"base.png", "\x96\xda_\x8aJ\x96\xda.png", "a\x01.png", "brow_x_p\x1b.png"},
       {"\x96\xda_\x8aJ\x96\xda.png", "a\x01.png", "brow_x_p\x1b.png"},
       {},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fake folder is built with a PngSize of 8 by 8, and no case may end with a failure.
    FakeFolder folder(c.names, PngSize{8, 8});
    const ScannedFolder scanned = ScanPartFolder("/x/c", folder);
    EXPECT_FALSE(scanned.failure);
    std::vector<std::string> left_out(scanned.names_left_out.begin(), scanned.names_left_out.end());
    // Both lists are sorted first, so only which names are left out is checked, not their order.
    std::sort(left_out.begin(), left_out.end());
    std::vector<std::string> expected_left_out = c.left_out;
    std::sort(expected_left_out.begin(), expected_left_out.end());
    EXPECT_EQ(left_out, expected_left_out);
    std::vector<std::string> copies;
    for (const auto& copy : scanned.preview_copies) copies.push_back(copy.copy + " < " + copy.kept);
    EXPECT_EQ(copies, c.copies);
    std::string triggers;
    for (const std::string& t : scanned.catalog.TriggerImages)
      triggers += (triggers.empty() ? "" : "|") + t;
    EXPECT_EQ(triggers, c.triggers);
  }
}

// Both input orders must give the same slots: mouth_a.png fills the empty aa slot first, then
// 口_あ.png takes a and sets the mouth group.
TEST(ScanPartFolderTest, OrderRulesFollowTheSortedListing) {
  // Whatever order the file system lists them in, "mouth_a" sorts before "MOUTH_B" before
  // "mouth_c" (case-blind), so the first a image met is mouth_a.png.
  for (const auto& names : {std::vector<std::string>{"口_あ.png", "mouth_a.png"},
                            std::vector<std::string>{"mouth_a.png", "口_あ.png"}}) {
    FakeFolder folder;
    folder.names = names;
    TPartCatalog catalog;
    ASSERT_TRUE(ScanIntoCatalog(catalog, "/x/c", folder));
    EXPECT_EQ(catalog.slot(Slot::kMouthAA), "c/mouth_a.png");
    EXPECT_EQ(catalog.slot(Slot::kMouthA), "c/口_あ.png");
    EXPECT_EQ(catalog.MouthGroup, "口");
  }
}

}  // namespace
