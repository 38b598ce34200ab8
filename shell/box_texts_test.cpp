/*
 * Checks the box texts and FinishedMessage against exact English and Japanese strings: counts of
 * warnings, the cut after kShownWarnings warnings and kShownNames names, the picture list under
 * its counted warning, and each reason for finding no pictures.
 */
#include "shell/box_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/generate_command.h"

namespace {

// Builds a list of numbered names. Names(3) is "0.png, 1.png, 2.png", and Names(2, 8) is "8.png,
// 9.png", so a second size group does not repeat names from the first.
std::string Names(size_t count, size_t first = 0) {
  std::string names;
  for (size_t index = first; index < first + count; ++index) {
    names += (names.empty() ? "" : ", ") + std::to_string(index) + ".png";
  }
  return names;
}

TEST(WarningCountLine, SaysHowManyInTheUsersLanguage) {
  EXPECT_EQ(WarningCountLine(0, Language::kJapanese), "");
  EXPECT_EQ(WarningCountLine(1, Language::kEnglish), "1 warning: see the details.");
  EXPECT_EQ(WarningCountLine(3, Language::kEnglish), "3 warnings: see the details.");
  // The Japanese text carries the same count, so the catalog placeholder is filled in both
  // languages.
  EXPECT_EQ(WarningCountLine(3, Language::kJapanese), "警告が 3 件あります。詳細を見てください。");
}

TEST(FinishedMessage, KeepsItsTextAndAddsTheCountOnlyWithWarnings) {
  // Without warnings, FinishedMessage gives exactly the plain box: no count line and no details.
  EXPECT_EQ(FinishedMessage(FolderDiagnosis{}, Language::kJapanese), FinishedMessage());

  FolderDiagnosis diagnosis;
  diagnosis.warnings = {"a.png is not used: x", "b.png is not used: y"};
  const ShellMessage box = FinishedMessage(diagnosis, Language::kJapanese);
  EXPECT_EQ(box.caption, "");
  // The count line follows the finished text after a newline, and the details separate the
  // warnings with a blank line.
  EXPECT_EQ(box.text, "＼(^o^)／オワタ\n警告が 2 件あります。詳細を見てください。");
  EXPECT_EQ(box.details, "a.png is not used: x\n\nb.png is not used: y");
}

TEST(WarningDetails, ShowsTheFirstWarningsAndCountsTheRest) {
  FolderDiagnosis diagnosis;
  // 20003 is far above kShownWarnings, so the expected text lists exactly ten and counts 19993
  // more.
  for (int index = 0; index < 20003; ++index) {
    diagnosis.warnings.push_back(std::to_string(index) + ".png is not used");
  }
  const std::string details = WarningDetails(diagnosis, Language::kEnglish);

  std::string expected;
  for (size_t index = 0; index < kShownWarnings; ++index) {
    expected += std::to_string(index) + ".png is not used\n\n";
  }
  EXPECT_EQ(details,
            expected + "... and " + std::to_string(20003 - kShownWarnings) + " more warnings");

  // Checks both sides of the limit: one warning over gives a Japanese "1 more", and exactly
  // kShownWarnings gives no "more" line at all.
  diagnosis.warnings.resize(kShownWarnings + 1);
  EXPECT_NE(WarningDetails(diagnosis, Language::kJapanese).find("…ほかに警告が 1 件あります"),
            std::string::npos);
  diagnosis.warnings.resize(kShownWarnings);
  EXPECT_EQ(WarningDetails(diagnosis, Language::kEnglish).find("more"), std::string::npos);
}

TEST(WarningDetails, NamesTheCountedPicturesBelowTheirWarning) {
  FolderDiagnosis diagnosis;
  diagnosis.warnings = {"x.png is not used",
                        "6 pictures are 260x256, the base image base.png is 256x256",
                        "y.png is not used"};
  // Key 1 ties the names to the second warning. Its six names are cut to Names(5) and "and 1
  // more", while the other warnings get no picture line.
  diagnosis.counted_files[1] = "260x256: " + Names(6);

  EXPECT_EQ(WarningDetails(diagnosis, Language::kEnglish),
            "x.png is not used\n\n"
            "6 pictures are 260x256, the base image base.png is 256x256\n"
            "the pictures: 260x256: " +
                Names(5) +
                " and 1 more\n\n"
                "y.png is not used");
}

TEST(ShortenedNameList, CutsEachSizeGroupToItsFirstNames) {
  struct Case {
    std::string counted;
    std::string shortened;
  };
  // The cases cover a bare single name, exactly kShownNames (kept whole), a bare list over the
  // limit, a size group at the limit, and two groups where only the long one is cut.
  const Case cases[] = {
      {"a.png", "a.png"},
      {Names(5), Names(5)},
      {Names(7), Names(5) + " and 2 more"},
      {"32x32: " + Names(5), "32x32: " + Names(5)},
      {"32x32: " + Names(8) + "; 16x16: " + Names(2, 8),
       "32x32: " + Names(5) + " and 3 more; 16x16: " + Names(2, 8)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortenedNameList(c.counted, Language::kEnglish), c.shortened) << c.counted;
  }
  // The "and N more" phrasing comes from the catalog, so Japanese shows a different suffix.
  EXPECT_EQ(ShortenedNameList(Names(6), Language::kJapanese), Names(5) + " ほか 1 件");
}

TEST(NoPicturesReason, SaysWhyWithThePath) {
  using Kind = MissingPictures::Kind;
  // The first two kinds give only their headline with the path, even though a reason for
  // kNoPictures could add more lines.
  EXPECT_EQ(NoPicturesReason("C:\\chara", {Kind::kNoSuchFolder, "", {}}, Language::kEnglish),
            "no such folder: C:\\chara");
  EXPECT_EQ(NoPicturesReason("/c/a.png", {Kind::kNotAFolder, "", {}}, Language::kEnglish),
            "not a folder: /c/a.png");
  EXPECT_EQ(NoPicturesReason("/c", {Kind::kNoPictures, "", {}}, Language::kEnglish),
            "no PNG images found in /c");
  EXPECT_EQ(NoPicturesReason("/c", {Kind::kNoPictures, "/c/chara", {}}, Language::kEnglish),
            "no PNG images found in /c\n/c/chara holds PNG images, but only the folder itself is "
            "read: name that folder");
  EXPECT_EQ(NoPicturesReason("/c", {Kind::kNoSuchFolder, "", {}}, Language::kJapanese),
            "フォルダがありません: /c");
}

// Entries named like pictures that are no files say what they are, escaped like every name, the
// first few of them and then how many more.
TEST(NoPicturesReason, NamesTheEntriesThatAreNoFiles) {
  // The fields are, in order: the kind, the subfolder holding pictures, and the entries named like
  // pictures that are not files. The escape character in the third name must come out as the text
  // \x1b.
  MissingPictures missing{MissingPictures::Kind::kNoPictures,
                          "/c/x.png",
                          {{"base.png", NotAFileKind::kNamedPipe},
                           {"x.png", NotAFileKind::kFolder},
                           {"\x1b[2J.png", NotAFileKind::kDanglingLink}}};
  EXPECT_EQ(NoPicturesReason("/c", missing, Language::kEnglish),
            "no PNG images found in /c\n"
            "base.png is a named pipe, not a picture\n"
            "x.png is a folder, not a picture\n"
            "\\x1b[2J.png is a link that leads nowhere, not a picture\n"
            "/c/x.png holds PNG images, but only the folder itself is read: name that folder");
  // Without a subfolder the hint line disappears, while the Japanese entry lines stay.
  missing.subfolder_with_pictures.clear();
  EXPECT_EQ(NoPicturesReason("/c", missing, Language::kJapanese),
            "/c に PNG 画像が見付かりません\n"
            "base.png は名前付きパイプで、画像ではありません\n"
            "x.png はフォルダで、画像ではありません\n"
            "\\x1b[2J.png はリンク先のないリンクで、画像ではありません");

  missing.not_files.clear();
  // Eight entries: the expected tail shows that 0.png through 4.png are listed and the other three
  // are only counted.
  for (int index = 0; index < 8; ++index) {
    missing.not_files.push_back({std::to_string(index) + ".png", NotAFileKind::kOther});
  }
  const std::string reason = NoPicturesReason("/c", missing, Language::kEnglish);
  // rfind finds the last mention of 4.png, so only the final entry line and the count line are
  // compared.
  EXPECT_EQ(reason.substr(reason.rfind("4.png")),
            "4.png is not a regular file, so it is not read as a picture\n"
            "... and 3 more like these");
}

}  // namespace
