/*
 * Runs DiagnoseFolder over a FakeFolder and compares the English warning lines exactly, so each
 * wording, its order and its escaping are fixed by these expectations. Warnings builds a folder
 * that raises no warning on its own, so any line it returns comes from the names a case adds. The
 * table-driven test runs several such cases, and the first test builds its own folder of entries
 * that are not regular files.
 */
#include "diagnosis/warning_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "diagnosis/folder_diagnosis.h"
#include "test_support/fake_folder.h"

namespace {

// A character in order, to which each case adds its files: its warnings are its own.
std::vector<std::string> Warnings(std::vector<std::string> more) {
  // A base picture and the six mouth shapes a, e, i, n, o and u. Each case's expected list holds
  // only the lines its added files cause, so this set must stay free of warnings.
  std::vector<std::string> names = {"base.png",    "mouth_a.png", "mouth_e.png", "mouth_i.png",
                                    "mouth_n.png", "mouth_o.png", "mouth_u.png"};
  names.insert(names.end(), more.begin(), more.end());
  // Every file reports the same 64x64 size, so no size warning mixes into the expected lines.
  FakeFolder folder(std::move(names), PngSize{64, 64});
  return DiagnoseFolder(ScanPartFolder("/work/chara", folder), folder, Language::kEnglish).warnings;
}

// base.png is present only as a named pipe, so the folder has no base picture and the last
// expected line is the "no base image" warning.
TEST(WarningRulesTest, EntriesThatAreNoFileAreNamedWithWhatTheyAre) {
  FakeFolder folder(
      {"mouth_a.png", "mouth_e.png", "mouth_i.png", "mouth_n.png", "mouth_o.png", "mouth_u.png"},
      PngSize{64, 64});
  // Each NotAFileKind value appears once, and each gives its own sentence. The ESC byte in one
  // name shows up as \x1b in its warning.
  folder.not_files = {
      {"base.png", NotAFileKind::kNamedPipe},        {"brow_x.png", NotAFileKind::kFolder},
      {"eye_open.png", NotAFileKind::kDanglingLink}, {"fore.png", NotAFileKind::kDevice},
      {"x\x1b.png", NotAFileKind::kSocket},          {"y.png", NotAFileKind::kOther}};
  // The not-a-file lines come first, in name order, and the missing-base line comes after them.
  EXPECT_EQ(
      DiagnoseFolder(ScanPartFolder("/work/chara", folder), folder, Language::kEnglish).warnings,
      (std::vector<std::string>{
          "base.png is a named pipe, not a picture", "brow_x.png is a folder, not a picture",
          "eye_open.png is a link that leads nowhere, not a picture",
          "fore.png is a device, not a picture", "x\\x1b.png is a socket, not a picture",
          "y.png is not a regular file, so it is not read as a picture",
          "no base image: no one-piece name with a base word (base, back, ベース, body, 後, 体)"}));
  // No entry that is no file is ever opened.
  EXPECT_EQ(std::find(folder.opened.begin(), folder.opened.end(), "/work/chara/base.png"),
            folder.opened.end());
}

TEST(WarningRulesTest, StrayFilesAreNamedVisiblyAndLeftOut) {
  const struct {
    const char* what;
    std::vector<std::string> more;
    std::vector<std::string> warnings;
  } cases[] = {
      {"a file manager's copy of a preview",
       {"brow_angry.png", "brow_angry_p.png", "brow_angry_p - コピー.png"},
       {"brow_angry_p.png is a second preview of brow/angry (brow_angry_p - コピー.png came "
        "first), so it adds no choice: a copy? delete or rename it"}},
      {"numbered copies of the default choice",
       {"brow_normal.png", "brow_normal_p.png", "brow_normal_p (1).png"},
       {"brow_normal_p.png is a second preview of brow/normal (brow_normal_p (1).png came "
        "first), so it adds no choice: a copy? delete or rename it"}},
      {"a Shift_JIS name",
       {"\x96\xda_\x8aJ\x96\xda.png"},
       {"\\x96\\xda_\\x8aJ\\x96\\xda.png is left out of the document: it looks like the "
        "Shift_JIS name 目_開目.png (not UTF-8); rename it"}},
      {"bytes that are no Shift_JIS either",
       {"bad\xff.png"},
       {"bad\\xff.png is left out of the document, whose text cannot carry its name: the name "
        "is not valid UTF-8 (byte 0xFF at offset 3); rename it"}},
      {"an escape sequence that would recolour the terminal",
       {"\x1b[31mred.png"},
       {"\\x1b[31mred.png is left out of the document, whose text cannot carry its name: the "
        "name holds the character U+001B, which an XML document cannot carry; rename it"}},
      {"characters the document carries but a terminal acts on",
       {"eye\topen.png", "brow_x\xc2\x9b_p.png"},
       {"eye\\x09open.png is not used: \"eye\\x09open\" is not a base or fore word (base, "
        "back, ベース, body, 後, 体; fore, front, 前)",
        "the variation brow/x\\u009b (brow_x\\u009b_p.png) has no layer file "
        "brow_x\\u009b.png"}},
  };
  // SCOPED_TRACE tags any failure with the case's description, so a mismatch names the case that
  // broke.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Warnings(c.more), c.warnings);
  }
}

}  // namespace
