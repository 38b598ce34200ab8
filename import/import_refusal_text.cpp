/*
 * Turns an ImportRefusal into the sentence shown to a person, with one message for each refusal
 * kind and its placeholders filled with the shown forms of the refusal's path and of the painting.
 * Only the size refusal prints a number, as gibibytes with one decimal.
 */
#include "import/import_refusal_text.h"

#include <cstdio>

#include "diagnosis/shown_name.h"
#include "messages/message_catalog.h"

namespace {

// Gibibytes with one decimal, rounded up so that a size just over the limit never reads as it.
std::string GibibytesText(uint64_t bytes) {
  // Whole gibibytes give the tens, and the remainder's tenths are rounded up, so a carry of ten
  // reaches the next whole. For example, 16 GiB plus one byte gives 160 + 1 = 161, read as "16.1",
  // and 2^30 − 1 bytes gives 0 + 10, read as "1.0". The remainder times ten stays under 2^34, so
  // the sum cannot overflow.
  const uint64_t tenths = bytes / (uint64_t{1} << 30) * 10 +
                          ((bytes % (uint64_t{1} << 30)) * 10 + (uint64_t{1} << 30) - 1) /
                              (uint64_t{1} << 30);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

std::string ImportRefusalText(const ImportRefusal& refusal, const std::string& painting,
                              Language language) {
  const std::string path = ShownName(refusal.path);
  const std::string shown_painting = ShownName(painting);
  switch (refusal.kind) {
    case ImportRefusal::Kind::kNone:
      return {};
    case ImportRefusal::Kind::kNoFolderName:
      return Message(language,
                     "{painting}: the name is only an extension, which leaves no name for the "
                     "parts folder: rename the painting",
                     {{"painting", shown_painting}});
    case ImportRefusal::Kind::kNotAFolder:
      return Message(language, "{folder} is not a folder: move it away to import {painting}",
                     {{"folder", path}, {"painting", shown_painting}});
    case ImportRefusal::Kind::kLinkedFolder:
      return Message(language,
                     "{folder} is a link: an import writes no parts folder through a link; move "
                     "it away to import {painting}",
                     {{"folder", path}, {"painting", shown_painting}});
    case ImportRefusal::Kind::kForeignFile:
      return Message(language,
                     "{file} was not written by an import: move it away to import {painting} "
                     "into its folder",
                     {{"file", path}, {"painting", shown_painting}});
    case ImportRefusal::Kind::kLinkedList:
      return Message(language,
                     "{file} is a link or has a second name: an import reads and writes its list "
                     "only as a plain file; remove it to import {painting}",
                     {{"file", path}, {"painting", shown_painting}});
    case ImportRefusal::Kind::kDocumentIsFolder:
      return Message(language, "{file} is a folder: move it away to import {painting}",
                     {{"file", path}, {"painting", shown_painting}});
    case ImportRefusal::Kind::kTooLarge:
      // The number written into this sentence is the same 16 << 30 bytes as kMaxImportBytes, and
      // the size shown is the one the refusal carries in bytes.
      return Message(language,
                     "{painting} asks for {size} GiB of pictures, more than the 16 GiB an import "
                     "writes at the most",
                     {{"painting", shown_painting}, {"size", GibibytesText(refusal.bytes)}});
  }
  // This line is reached only for a kind value outside the listed enumerators, and the text is
  // then empty, as it is for kNone.
  return {};
}
