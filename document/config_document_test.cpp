/*
 * Tests the config document writer end to end. A folder of PNG layers is scanned into a
 * TPartCatalog, written with WriteConfigDocument or BuildConfigDocument, and checked with
 * ExpectSameXml against expected text laid out one tag per line and passed through Joined. kMouths
 * is appended to every whole-document expectation because the Mouths section does not depend on
 * the catalogue. Other cases cover the empty catalogue, a folder without a base picture, escaping
 * of markup characters in names, replacing a longer old file, and a save cut off by the file size
 * limit.
 */
#include "document/config_document.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <filesystem>

#include "test_support/built_document.h"
#include "test_support/document_text.h"
#include "test_support/scan_into_catalog.h"
#include "test_support/test_folder.h"

namespace {

// The Mouths section, the same in every document: written out from the phoneme table by hand.
constexpr std::string_view kMouths = R"xml(<Mouths>
<Default imageName="nn"/>
<Attach symbol="a" imageName="a"/>
<Attach symbol="i" imageName="i"/>
<Attach symbol="M" imageName="u"/>
<Attach symbol="e" imageName="e"/>
<Attach symbol="o" imageName="o"/>
<Attach symbol="k" imageName="xo"/>
<Attach symbol="k'" imageName="i"/>
<Attach symbol="g" imageName="xo"/>
<Attach symbol="g'" imageName="i"/>
<Attach symbol="N" imageName="nn"/>
<Attach symbol="N'" imageName="nn"/>
<Attach symbol="s" imageName="xo"/>
<Attach symbol="S" imageName="i"/>
<Attach symbol="z" imageName="i"/>
<Attach symbol="Z" imageName="i"/>
<Attach symbol="t" imageName="xo"/>
<Attach symbol="t'" imageName="xo"/>
<Attach symbol="ts" imageName="xo"/>
<Attach symbol="tS" imageName="i"/>
<Attach symbol="d" imageName="xo"/>
<Attach symbol="d'" imageName="xo"/>
<Attach symbol="dz" imageName="xo"/>
<Attach symbol="dZ" imageName="i"/>
<Attach symbol="n" imageName="nn"/>
<Attach symbol="J" imageName="nn"/>
<Attach symbol="h" imageName="xo"/>
<Attach symbol="h\" imageName="xo"/>
<Attach symbol="C" imageName="xo"/>
<Attach symbol="p\" imageName="xo"/>
<Attach symbol="p\'" imageName="xo"/>
<Attach symbol="b" imageName="nn"/>
<Attach symbol="b'" imageName="nn"/>
<Attach symbol="p" imageName="nn"/>
<Attach symbol="p'" imageName="nn"/>
<Attach symbol="m" imageName="nn"/>
<Attach symbol="m'" imageName="nn"/>
<Attach symbol="j" imageName="xo"/>
<Attach symbol="4" imageName="u"/>
<Attach symbol="4'" imageName="i"/>
<Attach symbol="w" imageName="xo"/>
<Attach symbol="N\" imageName="nn"/>
</Mouths>)xml";

// The character folder "chara" with a 480 by 640 base picture, complete normal and dark blink
// sets with their previews, a mouth with six shapes and a lip-flap preview, and the eyebrow
// variations 怒り and 通常. The layers of the variations are there too, as a user would have them;
// the document names them whether or not they are.
void MakeWorkedExampleFolder(const TempFolder& folder) {
  // Only base.png is 480 by 640. The expected document still gives every entry size="480,640", so
  // entry sizes come from the catalogue's image size and not from each 4 by 4 layer.
  folder.AddPng("base.png", 480, 640);
  // The _p files are previews: they show up as Trigger preview paths and never as Image entries.
  for (const char* name :
       {"fore.png",        "目_開目.png",   "目_薄目.png",       "目_閉目.png", "目_開目(暗).png",
        "目_薄目(暗).png", "目_開目_p.png", "目_開目(暗)_p.png", "口_あ.png",   "口_い.png",
        "口_う.png",       "口_え.png",     "口_お.png",         "口_ん.png",   "口_通常.png",
        "口_通常_p.png",   "眉_怒り.png",   "眉_怒り_p.png",     "眉_通常.png", "眉_通常_p.png"}) {
    folder.AddPng(name, 4, 4);
  }
}

TEST(ConfigDocumentTest, WorkedExampleFolderGivesTheExpectedDocument) {
  const TempFolder folder("chara");
  MakeWorkedExampleFolder(folder);
  TPartCatalog catalog;
  ASSERT_TRUE(ScanIntoCatalog(catalog, folder.path()));

  // The document sits beside the folder rather than inside it, which is why the parent folder is
  // counted at the end.
  const std::string document_path = folder.path() + ".lqx";
  const SaveResult result = WriteConfigDocument(catalog, document_path);
  ASSERT_TRUE(result.saved) << result.path << ": " << result.reason.English();
  EXPECT_EQ(result.path, document_path);

  // Each blink cycle has 33 steps: frame 0 open, 8 and 10 half open, 9 closed, 11 open again. The
  // folder has no dark closed layer, so the dark blink uses auto_目_閉目. The entries aa and xo reuse
  // the あ and お pictures, and root stacks back, the 口, 目 and 眉 sets, then fore.
  const std::string expected = Joined(R"xml(<SingerConfig>
<Title>chara</Title>
<Size>480,640</Size>
<RootImageName>root</RootImageName>
<Images>
<Image name="back" size="480,640" path="chara/base.png"/>
<Image name="fore" size="480,640" path="chara/fore.png"/>
<Image name="auto_目_開目" size="480,640" path="chara/目_開目.png"/>
<Image name="auto_目_薄目" size="480,640" path="chara/目_薄目.png"/>
<Image name="auto_目_閉目" size="480,640" path="chara/目_閉目.png"/>
<Image name="auto_目_開目(暗)" size="480,640" path="chara/目_開目(暗).png"/>
<Image name="auto_目_薄目(暗)" size="480,640" path="chara/目_薄目(暗).png"/>
<Image name="a" size="480,640" path="chara/口_あ.png"/>
<Image name="aa" size="480,640" path="chara/口_あ.png"/>
<Image name="i" size="480,640" path="chara/口_い.png"/>
<Image name="u" size="480,640" path="chara/口_う.png"/>
<Image name="e" size="480,640" path="chara/口_え.png"/>
<Image name="o" size="480,640" path="chara/口_お.png"/>
<Image name="xo" size="480,640" path="chara/口_お.png"/>
<Image name="nn" size="480,640" path="chara/口_ん.png"/>
<Animation name="目_自動" size="480,640" trigger="瞬き" count="33" interval="0.15">
<Image index="0" imageName="auto_目_開目"/>
<Image index="8" imageName="auto_目_薄目"/>
<Image index="9" imageName="auto_目_閉目"/>
<Image index="10" imageName="auto_目_薄目"/>
<Image index="11" imageName="auto_目_開目"/>
</Animation>
<Animation name="目_自動(暗)" size="480,640" trigger="瞬き(暗)" count="33" interval="0.15">
<Image index="0" imageName="auto_目_開目(暗)"/>
<Image index="8" imageName="auto_目_薄目(暗)"/>
<Image index="9" imageName="auto_目_閉目"/>
<Image index="10" imageName="auto_目_薄目(暗)"/>
<Image index="11" imageName="auto_目_開目(暗)"/>
</Animation>
<Set name="口_自動" trigger="口パク" size="480,640" count="1">
<Image index="0" imageName="mouth"/>
</Set>
<Image name="口_通常" size="480,640" path="chara/口_通常.png" trigger="通常"/>
<Image name="目_開目(暗)" size="480,640" path="chara/目_開目(暗).png" trigger="開目(暗)"/>
<Image name="目_開目" size="480,640" path="chara/目_開目.png" trigger="開目"/>
<Image name="眉_怒り" size="480,640" path="chara/眉_怒り.png" trigger="怒り"/>
<Image name="眉_通常" size="480,640" path="chara/眉_通常.png" trigger="通常"/>
<Set name="口_set" size="480,640" count="2">
<Image index="0" imageName="口_自動"/>
<Image index="1" imageName="口_通常"/>
</Set>
<Set name="目_set" size="480,640" count="4">
<Image index="0" imageName="目_自動"/>
<Image index="1" imageName="目_自動(暗)"/>
<Image index="2" imageName="目_開目(暗)"/>
<Image index="3" imageName="目_開目"/>
</Set>
<Set name="眉_set" size="480,640" count="2">
<Image index="0" imageName="眉_怒り"/>
<Image index="1" imageName="眉_通常"/>
</Set>
<Set name="root" size="480,640" count="5">
<Image index="0" imageName="back"/>
<Image index="1" imageName="口_set"/>
<Image index="2" imageName="目_set"/>
<Image index="3" imageName="眉_set"/>
<Image index="4" imageName="fore"/>
</Set>
</Images>
<Triggers>
<Trigger name="瞬き" group="目" preview="chara/目_開目_p.png" default="on"/>
<Trigger name="瞬き(暗)" group="目" preview="chara/目_開目(暗)_p.png"/>
<Trigger name="口パク" group="口" preview="chara/口_通常_p.png" default="on"/>
<Trigger name="通常" group="口" preview="chara/口_通常_p.png"/>
<Trigger name="開目(暗)" group="目" preview="chara/目_開目(暗)_p.png"/>
<Trigger name="開目" group="目" preview="chara/目_開目_p.png"/>
<Trigger name="怒り" group="眉" preview="chara/眉_怒り_p.png"/>
<Trigger name="通常" group="眉" preview="chara/眉_通常_p.png" default="on"/>
<Selection>
<Item Trigger="口パク"/>
<Item Trigger="通常"/>
</Selection>
<Selection>
<Item Trigger="瞬き"/>
<Item Trigger="瞬き(暗)"/>
<Item Trigger="開目(暗)"/>
<Item Trigger="開目"/>
</Selection>
<Selection>
<Item Trigger="怒り"/>
<Item Trigger="通常"/>
</Selection>
</Triggers>
)xml") + Joined(kMouths) + "</SingerConfig>";

  // The text is read back from disk, so this checks the bytes that actually reached the file.
  ExpectSameXml(ReadFileBytes(document_path), expected);
  // Nothing but the folder and the document beside it: the temporary file went with the rename.
  int entries = 0;
  // The expected count of 2 assumes the parent holds only the folder and the document; a temporary
  // file left by the save would make it 3.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.parent())) {
    ++entries;
  }
  EXPECT_EQ(entries, 2);
}

TEST(ConfigDocumentTest, EmptyCatalogueStillGetsTheWholeSkeleton) {
  // With an empty catalogue the title is empty, the size is "0,0", and the mouth shape entries are
  // written with a name only. The root set has an empty size and a count of 0, and Triggers is
  // empty.
  const std::string expected = Joined(R"xml(<SingerConfig>
<Title/>
<Size>0,0</Size>
<RootImageName>root</RootImageName>
<Images>
<Image name="back"/>
<Image name="a"/>
<Image name="aa"/>
<Image name="i"/>
<Image name="u"/>
<Image name="e"/>
<Image name="o"/>
<Image name="xo"/>
<Image name="nn"/>
<Set name="root" size="" count="0"/>
</Images>
<Triggers/>
)xml") + Joined(kMouths) + "</SingerConfig>";
  ExpectSameXml(BuildConfigDocument(TPartCatalog{}), expected);
}

TEST(ConfigDocumentTest, FolderWithoutBaseHasNoSizesAndSizeZero) {
  const TempFolder folder("chara");
  // No base picture here, only a preview and a foreground. The preview hair_long_p gives a
  // variation whose layer hair_long.png is named in the document even though it is not in the
  // folder.
  folder.AddPng("hair_long_p.png", 4, 4);
  folder.AddPng("fore.png", 4, 4);
  TPartCatalog catalog;
  ASSERT_TRUE(ScanIntoCatalog(catalog, folder.path()));

  const std::string xml = BuildConfigDocument(catalog);
  // There is no whitespace between tags here, so the head is compared byte for byte: 14 + 20 + 16
  // + 35 = 85 characters up to the end of RootImageName.
  EXPECT_EQ(xml.substr(0, 85),
            "<SingerConfig><Title>chara</Title><Size>0,0</Size><RootImageName>root</RootImageName>");
  // Without a base, back has neither size nor path and is left out of root, which holds only
  // hair_set and fore, giving a count of 2.
  ExpectSameXml(WrittenXml([&catalog](XmlWriter& w) { WriteImages(catalog, w); }), Joined(R"xml(<Image name="back"/>
<Image name="fore" path="chara/fore.png"/>
<Image name="a"/>
<Image name="aa"/>
<Image name="i"/>
<Image name="u"/>
<Image name="e"/>
<Image name="o"/>
<Image name="xo"/>
<Image name="nn"/>
<Image name="hair_long" path="chara/hair_long.png" trigger="long"/>
<Set name="hair_set" size="" count="1">
<Image index="0" imageName="hair_long"/>
</Set>
<Set name="root" size="" count="2">
<Image index="0" imageName="hair_set"/>
<Image index="1" imageName="fore"/>
</Set>)xml"));
  // The trigger has no default="on" because "long" is not one of the default state words.
  ExpectSameXml(WrittenXml([&catalog](XmlWriter& w) { WriteTriggers(catalog, w); }), Joined(R"xml(
<Trigger name="long" group="hair" preview="chara/hair_long_p.png"/>
<Selection>
<Item Trigger="long"/>
</Selection>)xml"));
}

TEST(ConfigDocumentTest, NamesWithMarkupCharactersAndLineBreaksAreEscaped) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows file names cannot hold < > \" or line breaks";
#endif
  // In element text only & < > are escaped, so the quote and the line break stay raw in Title. In
  // attributes, " becomes &quot; and a line break becomes &#10;. The apostrophe stays as it is in
  // both.
  const TempFolder folder("a&<>\"'\nb");
  // The file name splits at its underscores into the group g…w and the state s…t, and the trailing
  // _p marks it as a preview.
  folder.AddPng("g&<>\"'\nw_s&<>\"'\nt_p.png", 4, 4);
  TPartCatalog catalog;
  ASSERT_TRUE(ScanIntoCatalog(catalog, folder.path()));

  const std::string xml = BuildConfigDocument(catalog);
  EXPECT_NE(xml.find("<Title>a&amp;&lt;&gt;\"'\nb</Title>"), std::string::npos) << xml;
  const std::string group = "g&amp;&lt;&gt;&quot;'&#10;w";
  const std::string state = "s&amp;&lt;&gt;&quot;'&#10;t";
  const std::string title = "a&amp;&lt;&gt;&quot;'&#10;b";
  const std::string image = "<Image name=\"" + group + "_" + state + "\" path=\"" + title + "/" +
                            group + "_" + state + ".png\" trigger=\"" + state + "\"/>";
  const std::string trigger = "<Trigger name=\"" + state + "\" group=\"" + group + "\" preview=\"" +
                              title + "/" + group + "_" + state + "_p.png\"/>";
  // OneTagPerLine only makes the failure message readable; the search runs on the raw xml.
  EXPECT_NE(xml.find(image), std::string::npos) << OneTagPerLine(xml);
  EXPECT_NE(xml.find(trigger), std::string::npos) << OneTagPerLine(xml);
  EXPECT_NE(xml.find("<Set name=\"" + group + "_set\" size=\"\" count=\"1\">"), std::string::npos);
}

TEST(ConfigDocumentTest, SecondWriteReplacesTheDocument) {
  const TempFolder folder("chara");
  const std::string document_path = folder.path() + ".lqx";
  // The old content is longer than the new document, so any tail left behind would make the read
  // differ from BuildConfigDocument.
  WriteFileBytes(document_path,
                 "an older document that is longer than the new one will be, "
                 "so that leftovers of it would show");
  TPartCatalog catalog;
  catalog.Title = "chara";
  ASSERT_TRUE(WriteConfigDocument(catalog, document_path).saved);
  // The file and the string build must give identical bytes.
  EXPECT_EQ(ReadFileBytes(document_path), BuildConfigDocument(catalog));
}

#ifndef _WIN32  // Windows has no file size limit to set; its save is tested in atomic_save_windows_test
// A write that the system stops halfway, as a full disk would: the file size limit applies to
// root too. The old document must come through byte for byte, with no temporary file beside it.
TEST(ConfigDocumentTest, FailedSaveKeepsTheOldDocumentIntact) {
  const TempFolder folder("chara");
  MakeWorkedExampleFolder(folder);
  TPartCatalog catalog;
  ASSERT_TRUE(ScanIntoCatalog(catalog, folder.path()));
  const std::string document_path = folder.path() + ".lqx";
  const std::string old_bytes = "<SingerConfig><Title>old</Title></SingerConfig>";
  WriteFileBytes(document_path, old_bytes);

  // The current limit is saved so it can be restored. Ignoring SIGXFSZ makes a write past the
  // limit fail with EFBIG instead of killing the test process.
  rlimit saved_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
  const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small_limit = saved_limit;
  // 1024 bytes is above the 48-byte old document but below the worked example's new document; the
  // Mouths section alone is longer than that.
  small_limit.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small_limit), 0);
  const SaveResult result = WriteConfigDocument(catalog, document_path);
  // The limit and handler are restored before any check, so later writes in the run are not
  // capped.
  setrlimit(RLIMIT_FSIZE, &saved_limit);
  std::signal(SIGXFSZ, saved_handler);

  EXPECT_FALSE(result.saved);
  EXPECT_EQ(result.path, document_path);
  // This is the system's text for EFBIG, passed through as the save's reason.
  EXPECT_EQ(result.reason.English(), "File too large");
  EXPECT_EQ(ReadFileBytes(document_path), old_bytes);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.parent())) {
    ++entries;
  }
  EXPECT_EQ(entries, 2);  // the folder and the old document
}
#endif

}  // namespace
