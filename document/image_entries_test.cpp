#include "document/image_entries.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "document/config_document.h"
#include "test_support/document_text.h"
#include "test_support/scan_into_catalog.h"
#include "test_support/test_folder.h"

namespace {

// Every value that follows marker in xml, up to the closing quote.
std::vector<std::string> ValuesAfter(const std::string& xml, const std::string& marker) {
  std::vector<std::string> values;
  for (size_t at = xml.find(marker); at != std::string::npos; at = xml.find(marker, at)) {
    at += marker.size();
    values.push_back(xml.substr(at, xml.find('"', at) - at));
  }
  return values;
}

std::string LayerImagesOf(const TempFolder& folder) {
  TPartCatalog catalog;
  EXPECT_TRUE(ScanIntoCatalog(catalog, folder.path()));
  return WrittenXml([&catalog](XmlWriter& xml) { WriteLayerImages(catalog, xml); });
}

TEST(ImageEntriesTest, BodyEyesAndFiveMouthsGiveTwelveEntries) {
  const TempFolder folder("chara");
  folder.AddPng("body.png", 400, 600);
  for (const char* name :
       {"eye_open.png", "eye_thin.png", "eye_close.png", "mouth_a.png", "mouth_i.png",
        "mouth_u.png", "mouth_e.png", "mouth_o.png", "mouth_n.png"}) {
    folder.AddPng(name, 4, 4);
  }
  ExpectSameXml(LayerImagesOf(folder), Joined(R"xml(
<Image name="back" size="400,600" path="chara/body.png"/>
<Image name="auto_eye_open" size="400,600" path="chara/eye_open.png"/>
<Image name="auto_eye_thin" size="400,600" path="chara/eye_thin.png"/>
<Image name="auto_eye_close" size="400,600" path="chara/eye_close.png"/>
<Image name="a" size="400,600" path="chara/mouth_a.png"/>
<Image name="aa" size="400,600" path="chara/mouth_a.png"/>
<Image name="i" size="400,600" path="chara/mouth_i.png"/>
<Image name="u" size="400,600" path="chara/mouth_u.png"/>
<Image name="e" size="400,600" path="chara/mouth_e.png"/>
<Image name="o" size="400,600" path="chara/mouth_o.png"/>
<Image name="xo" size="400,600" path="chara/mouth_o.png"/>
<Image name="nn" size="400,600" path="chara/mouth_n.png"/>)xml"));
}

// Without a normal blink set the dark set's closed eye gets its own automatic entry, so that the
// dark blink animation names a frame that exists. Mouth entries without pictures keep their size.
TEST(ImageEntriesTest, DarkSetAloneGetsItsClosedEyeEntry) {
  const TempFolder folder("chara");
  folder.AddPng("base.png", 2, 3);
  for (const char* name : {"目_開目(暗).png", "目_薄目(暗).png", "目_閉目.png"}) {
    folder.AddPng(name, 4, 4);
  }
  ExpectSameXml(LayerImagesOf(folder), Joined(R"xml(
<Image name="back" size="2,3" path="chara/base.png"/>
<Image name="auto_目_開目(暗)" size="2,3" path="chara/目_開目(暗).png"/>
<Image name="auto_目_薄目(暗)" size="2,3" path="chara/目_薄目(暗).png"/>
<Image name="auto_目_閉目" size="2,3" path="chara/目_閉目.png"/>
<Image name="a" size="2,3"/>
<Image name="aa" size="2,3"/>
<Image name="i" size="2,3"/>
<Image name="u" size="2,3"/>
<Image name="e" size="2,3"/>
<Image name="o" size="2,3"/>
<Image name="xo" size="2,3"/>
<Image name="nn" size="2,3"/>)xml"));
}

// Every frame a blink animation names is an entry of Images, with one set, the other or both.
TEST(ImageEntriesTest, BlinkFramesNameExistingEntries) {
  const char* const sets[][3] = {
      {"eye_open.png", "eye_thin.png", "eye_close.png"},
      {"eye_dark.png", "eye_thindark.png", "eye_close.png"},
  };
  for (const int with : {1, 2, 3}) {  // bit 0: normal set, bit 1: dark set
    const TempFolder folder("chara");
    for (int set = 0; set < 2; ++set) {
      if ((with >> set & 1) == 0) continue;
      for (const char* name : sets[set]) folder.AddPng(name, 4, 4);
    }
    TPartCatalog catalog;
    ASSERT_TRUE(ScanIntoCatalog(catalog, folder.path()));
    const std::string images = WrittenXml([&catalog](XmlWriter& xml) { WriteImages(catalog, xml); });

    std::map<std::string, int> entries;  // entry name -> how often it is written
    for (const std::string& name : ValuesAfter(images, "<Image name=\"")) ++entries[name];
    int frames = 0;
    for (const std::string& frame : ValuesAfter(images, "imageName=\"auto_")) {
      EXPECT_TRUE(entries.count("auto_" + frame)) << with;
      ++frames;
    }
    EXPECT_EQ(frames, with == 3 ? 10 : 5);
    EXPECT_EQ(entries["auto_eye_close"], 1) << "the shared closed eye is written once";
  }
}

}  // namespace
