// The whole scan and write on folders built from the fuzzer's bytes: part-image names (keywords,
// stray bytes, extensions in any case) and their contents (valid PNGs of any size, broken headers,
// empty files, directories and links). The folder lives in memory behind the scan's folder access
// and the document goes into a memory sink: the disk would cost most of the time of a run and
// find nothing the folder tests on disk do not. Either the scan reports an error with a path and
// a reason, or the catalogue keeps its invariants and the written document parses.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_error.h"
#include "catalog/catalog_slots.h"
#include "catalog/group_list.h"
#include "catalog/part_catalog.h"
#include "document/config_document.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/xml_tree.h"
#include "test_support/fake_folder.h"
#include "test_support/test_folder.h"

namespace {

// Every keyword, plus words that stress the document: XML specials and the names it composes.
const std::vector<std::string_view>& Vocabulary() {
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> all;
    for (const SlotRow& row : SlotRows()) all.insert(all.end(), row.words.begin(), row.words.end());
    for (const SlotPiece piece : {SlotPiece::kEyeState, SlotPiece::kMouthState}) {
      all.insert(all.end(), GroupWordsOf(piece).begin(), GroupWordsOf(piece).end());
    }
    for (const std::string_view extra :
         {"",     "p",  "hair", "Hair", "EYE",          "root",    "set", "auto",
          "自動", "&",  "<",    ">",    "\"",           "'",       "]]>", "&amp;",
          "\t",   "\r", "\n",   " ",    "\xEF\xBF\xBF", "\xC3\x28"}) {
      all.push_back(extra);
    }
    return all;
  }();
  return words;
}

template <typename T>
const T& Pick(FuzzedDataProvider& input, const std::vector<T>& values) {
  return values[input.ConsumeIntegralInRange<size_t>(0, values.size() - 1)];
}

std::string Piece(FuzzedDataProvider& input) {
  if (input.ConsumeBool()) return std::string(Pick(input, Vocabulary()));
  return input.ConsumeRandomLengthString(12);
}

// A file name the file system can hold: no "/" or NUL, at most 255 bytes, not "." or "..".
std::string StorableName(std::string name) {
  for (char& c : name) {
    if (c == '/' || c == '\0') c = '\\';
  }
  if (name.size() > 255) name.resize(255);
  if (name.empty() || name == "." || name == "..") name += "x.png";
  return name;
}

std::string Name(FuzzedDataProvider& input) {
  std::string name = Piece(input);
  for (int pieces = input.ConsumeIntegralInRange(1, 3); pieces > 1; --pieces) {
    name += "_" + Piece(input);
  }
  static constexpr std::string_view kEndings[] = {".png",     ".png", ".PNG", ".Png",
                                                  ".png.png", "",     ".txt", ".pn"};
  name += input.PickValueInArray(kEndings);
  return StorableName(name);
}

// A complete picture of at most 8 by 8 pixels, made once per size: compressing it afresh would
// set up a deflate state of a quarter megabyte for every file of every run.
const std::string& SmallPicture(int width, int height) {
  static const std::vector<std::string> pictures = [] {
    std::vector<std::string> all;
    for (int h = 1; h <= 8; ++h) {
      for (int w = 1; w <= 8; ++w) all.push_back(MakePngBytes(w, h));
    }
    return all;
  }();
  return pictures[static_cast<size_t>((height - 1) * 8 + (width - 1))];
}

// A folder in memory, entry by entry as the disk would hold them: what the listing shows
// (regular files and links that lead to one, hidden names left out) and what a read finds.
struct MemoryFolder {
  enum class Kind { kFile, kDirectory, kDanglingLink };
  std::map<std::string, Kind> kinds;
  FakeFolder access;
};

void AddEntry(FuzzedDataProvider& input, MemoryFolder& folder, std::vector<std::string>& made) {
  const std::string name = Name(input);
  if (folder.kinds.contains(name)) return;
  std::string bytes;
  MemoryFolder::Kind kind = MemoryFolder::Kind::kFile;
  switch (input.ConsumeIntegralInRange(0, 6)) {
    case 0:
    case 1: {  // a valid header of any size; 0 and sizes above 2^31-1 must be rejected
      const uint32_t width = input.ConsumeIntegral<uint32_t>();
      const uint32_t height = input.ConsumeIntegral<uint32_t>();
      bytes = MakePngHeaderBytes(width, height);
      break;
    }
    case 2:  // a complete small picture
      bytes = SmallPicture(input.ConsumeIntegralInRange(1, 8), input.ConsumeIntegralInRange(1, 8));
      break;
    case 3: {  // a valid header with some of its bytes changed, or cut short
      bytes = MakePngHeaderBytes(input.ConsumeIntegral<uint16_t>(), 1);
      const size_t at = input.ConsumeIntegralInRange<size_t>(0, bytes.size() - 1);
      bytes[at] = static_cast<char>(input.ConsumeIntegral<uint8_t>());
      bytes.resize(input.ConsumeIntegralInRange<size_t>(0, bytes.size()));
      break;
    }
    case 4:
      bytes = input.ConsumeRandomLengthString(40);
      break;
    case 5:
      kind = MemoryFolder::Kind::kDirectory;
      break;
    case 6: {  // a link to an earlier entry (it reads as that entry), or one that leads nowhere
      if (made.empty() || input.ConsumeBool()) {
        kind = MemoryFolder::Kind::kDanglingLink;
        break;
      }
      const std::string& target = Pick(input, made);
      kind = folder.kinds.at(target);
      if (const auto it = folder.access.contents.find(target); it != folder.access.contents.end()) {
        bytes = it->second;
      }
      break;
    }
  }
  folder.kinds.emplace(name, kind);
  if (kind == MemoryFolder::Kind::kFile) {
    folder.access.contents.emplace(name, std::move(bytes));
    if (name[0] != '.' && HasPngExtension(name)) folder.access.names.push_back(name);
  }
  made.push_back(name);
}

bool IsSlotPath(const std::string& slot, const TPartCatalog& catalog) {
  return slot.empty() || slot.rfind(catalog.Title + "/", 0) == 0;
}

void CheckCatalog(const TPartCatalog& catalog, const std::string& shown) {
  FUZZ_CHECK(catalog.slot(Slot::kDarkEyeClose) == catalog.slot(Slot::kEyeClose), shown);
  FUZZ_CHECK(catalog.EyeGroup.empty() ||
                 (GroupWordsOf(SlotPiece::kEyeState).Contains(catalog.EyeGroup) &&
                  !catalog.slot(Slot::kEyeOpen).empty() && !catalog.slot(Slot::kEyeThin).empty() &&
                  !catalog.slot(Slot::kEyeClose).empty() &&
                  catalog.Groups.ContainsIgnoringCase(catalog.EyeGroup)),
             shown);
  FUZZ_CHECK(
      catalog.DarkEyeGroup.empty() ||
          (GroupWordsOf(SlotPiece::kEyeState).Contains(catalog.DarkEyeGroup) &&
           !catalog.slot(Slot::kDarkEyeOpen).empty() && !catalog.slot(Slot::kDarkEyeThin).empty() &&
           !catalog.slot(Slot::kDarkEyeClose).empty() &&
           catalog.Groups.ContainsIgnoringCase(catalog.DarkEyeGroup)),
      shown);
  FUZZ_CHECK(!catalog.EyeGroup.empty() || catalog.slot(Slot::kBlinkPreview).empty(), shown);
  FUZZ_CHECK(!catalog.DarkEyeGroup.empty() || catalog.slot(Slot::kDarkBlinkPreview).empty(), shown);
  GroupList distinct;
  for (const std::string& word : catalog.Groups) distinct.Add(word);
  FUZZ_CHECK(distinct.size() == catalog.Groups.size(), shown);
  for (const std::string& slot : catalog.Slots) {
    FUZZ_CHECK(IsSlotPath(slot, catalog), std::string(shown).append(": ").append(slot));
  }
  FUZZ_CHECK(catalog.slot(Slot::kBase).empty() == catalog.SizeText.empty(), shown);
  if (!catalog.slot(Slot::kBase).empty()) {
    FUZZ_CHECK(catalog.ImageWidth > 0 && catalog.ImageHeight > 0, shown);
    FUZZ_CHECK(catalog.SizeText ==
                   std::to_string(catalog.ImageWidth) + "," + std::to_string(catalog.ImageHeight),
               shown);
  }
}

void CheckDocument(const TPartCatalog& catalog) {
  std::string bytes;
  const ByteSink sink = [&bytes](std::string_view piece) {
    bytes += piece;
    return true;
  };
  FUZZ_CHECK(WriteConfigDocument(catalog, sink, catalog.Title).saved, catalog.Title);
  XmlNode root;
  std::string error;
  FUZZ_CHECK(ParseXmlTree(bytes, root, error), error + "\n" + bytes);
  FUZZ_CHECK(root.name == "SingerConfig", bytes);
  FUZZ_CHECK(!root.children.empty() && root.children[0].name == "Title" &&
                 root.children[0].text == catalog.Title,
             bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string folder_text = "/fuzz/" + StorableName(input.ConsumeRandomLengthString(16));
  MemoryFolder folder;
  std::vector<std::string> made;
  for (int entries = 0; entries < 40 && input.remaining_bytes() > 0; ++entries) {
    AddEntry(input, folder, made);
  }

  const ScannedFolder scanned = ScanPartFolder(folder_text, folder.access);
  if (const auto& error = scanned.failure) {
    FUZZ_CHECK(!error->path().empty() && !error->reason().empty(), error->what());
  } else if (!scanned.names.empty()) {
    CheckCatalog(scanned.catalog, folder_text);
    CheckDocument(scanned.catalog);
  } else {
    FUZZ_CHECK(scanned.catalog == TPartCatalog{}, folder_text);
  }
  return 0;
}
