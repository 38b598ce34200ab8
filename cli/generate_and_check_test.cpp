#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "catalog/part_catalog.h"
#include "cli/check_report.h"
#include "generate/generate_document.h"
#include "test_support/fake_folder.h"

namespace {

const std::vector<std::string> kSample = {
    "base.png",      "brow_angry.png", "brow_angry_p.png", "cheek_blush.png", "cheek_blush_p.png",
    "eye_close.png", "eye_open.png",   "eye_thin.png",     "fore.png",        "mouth_a.png",
    "mouth_e.png",   "mouth_i.png",    "mouth_n.png",      "mouth_o.png",     "mouth_u.png"};

std::vector<std::string> With(std::vector<std::string> names,
                              const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
  return names;
}

// The lines of the check report that start with "warning: ".
std::vector<std::string> ReportWarningLines(FakeFolder& folder) {
  const ScannedFolder scanned = ScanPartFolder("/work/chara", folder);
  std::istringstream report(CheckReportText(
      scanned, DiagnoseFolder(scanned, folder, Language::kEnglish), Language::kEnglish));
  std::vector<std::string> lines;
  for (std::string line; std::getline(report, line);) {
    if (line.starts_with("warning: ")) lines.push_back(line);
  }
  return lines;
}

// Generating writes into a string and gives its warnings as the check report would print them:
// the counted pictures follow their line there.
std::vector<std::string> GenerateWarningLines(FakeFolder& folder) {
  const ByteSink sink = [](std::string_view) { return true; };
  const GenerateResult result = GenerateDocument(
      "/work/chara", DocumentTarget{"", &sink}, [](const std::string&) { return false; }, folder);
  EXPECT_EQ(result.outcome, GenerateOutcome::kFinished) << result.reason.English();
  std::vector<std::string> lines;
  for (size_t i = 0; i < result.diagnosis.warnings.size(); ++i) {
    std::string line = "warning: " + result.diagnosis.warnings[i];
    if (const auto files = result.diagnosis.counted_files.find(i);
        files != result.diagnosis.counted_files.end()) {
      line += " (" + files->second + ")";
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Generating and the check report say the same about a folder: every kind of problem, through
// both, gives the same warnings in the same order. (An unreadable base image or a name that cannot
// go into the document stops generating with that reason instead.)
TEST(GenerateAndCheckTest, GeneratingReportsWhatTheCheckReportFinds) {
  const struct {
    const char* what;
    std::vector<std::string> names;
    std::map<std::string, PngSize> sizes;
    std::map<std::string, std::string> broken;
  } cases[] = {
      {"a variation layer of another size", kSample, {{"brow_angry.png", {300, 280}}}, {}},
      {"a variation layer that is no PNG", kSample, {}, {{"cheek_blush.png", "not a PNG file"}}},
      {"a preview of another size is a thumbnail", kSample, {{"brow_angry_p.png", {8, 8}}}, {}},
      {"many pictures of other sizes",
       kSample,
       {{"mouth_a.png", {32, 32}},
        {"mouth_e.png", {32, 32}},
        {"mouth_i.png", {32, 32}},
        {"brow_angry.png", {16, 16}},
        {"cheek_blush.png", {16, 16}}},
       {}},
      {"an unused file", With(kSample, {"hair_long.png"}), {}, {}},
      {"a preview without its layer", With(kSample, {"hat_red_p.png"}), {}, {}},
      {"an empty piece", With(kSample, {"mouth__e.png"}), {}, {}},
      {"an incomplete blink set", With(kSample, {"eye_thindark.png"}), {}, {}},
      {"two files for one slot", With(kSample, {"mouth_あ.png"}), {}, {}},
      {"no base and missing mouth shapes", {"fore.png", "mouth_a.png"}, {}, {}},
  };
  for (const auto& c : cases) {
    FakeFolder folder(c.names, PngSize{64, 64});
    folder.sizes = c.sizes;
    folder.broken = c.broken;
    const std::vector<std::string> reported = ReportWarningLines(folder);
    EXPECT_EQ(GenerateWarningLines(folder), reported) << c.what;
    EXPECT_FALSE(reported.empty() &&
                 std::string_view(c.what).find("thumbnail") == std::string_view::npos)
        << c.what << ": the case shows no problem";
  }
}

}  // namespace
