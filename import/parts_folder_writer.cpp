#include "import/parts_folder_writer.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "base/platform_path.h"
#include "import/fast_png.h"
#include "import/part_picture.h"
#include "layered/psd_reader.h"

namespace fs = std::filesystem;

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  const std::string_view tail = text.substr(text.size() - end.size());
  return std::equal(tail.begin(), tail.end(), end.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

// Lays straight RGBA src over dst, both of one size.
void DrawOver(RgbaImage& dst, const RgbaImage& src) {
  for (size_t p = 0; p + 3 < dst.rgba.size() && p + 3 < src.rgba.size(); p += 4) {
    const uint32_t sa = src.rgba[p + 3];
    if (sa == 0) continue;
    const uint32_t da = dst.rgba[p + 3] * (255 - sa) / 255;
    const uint32_t a = sa + da;
    for (int c = 0; c < 3; ++c) {
      dst.rgba[p + c] =
          static_cast<uint8_t>((src.rgba[p + c] * sa + dst.rgba[p + c] * da + a / 2) / a);
    }
    dst.rgba[p + 3] = static_cast<uint8_t>(a);
  }
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(FileSystemPath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw FileError(path, "cannot be written");
}

std::set<std::string> ManifestNames(const std::string& folder) {
  std::set<std::string> names;
  std::ifstream in(FileSystemPath(JoinFolderEntry(folder, kImportManifestName)));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') names.insert(line);
  }
  return names;
}

// The files of a folder an import wrote, or the first one that keeps it from being replaced: a
// file or folder the import did not write.
PartsFolderRefusal ListImportedFiles(const std::string& folder, std::vector<fs::path>& files) {
  const std::set<std::string> ours = ManifestNames(folder);
  std::error_code error;
  for (fs::directory_iterator it(FileSystemPath(folder), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = Utf8OfPath(it->path().filename());
    if (name == kImportManifestName) continue;
    if (ours.count(name) == 0 || it->is_directory()) {
      return {PartsFolderRefusal::Kind::kForeignFile, JoinFolderEntry(folder, name)};
    }
    files.push_back(it->path());
  }
  if (error) throw FileError(folder, error.message());
  return {};
}

// Empties a folder an import wrote, or says which file keeps it from being replaced.
PartsFolderRefusal ClearImportedFolder(const std::string& folder) {
  std::vector<fs::path> doomed;
  PartsFolderRefusal refusal = ListImportedFiles(folder, doomed);
  if (refusal.kind != PartsFolderRefusal::Kind::kNone) return refusal;
  std::error_code error;
  for (const fs::path& path : doomed) {
    if (!fs::remove(path, error) && error) throw FileError(Utf8OfPath(path), error.message());
  }
  return {};
}

// Runs task(0) .. task(count - 1), each once, on as many threads as there are cores.
void RunOnEveryCore(size_t count, const std::function<void(size_t)>& task) {
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t k = next++; k < count; k = next++) task(k);
  };
  std::vector<std::thread> threads;
  for (size_t t = 1; t < std::min(cores, count); ++t) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
}

}  // namespace

bool IsLayeredFileName(std::string_view path) {
  return EndsWithNoCase(path, ".psd") || EndsWithNoCase(path, ".psb");
}

std::string PartsFolderOf(const std::string& painting_path) {
  return painting_path.substr(0, painting_path.size() - 4);
}

PartsFolderRefusal CheckPartsFolder(const std::string& folder) {
  std::error_code error;
  const fs::path where = FileSystemPath(folder);
  if (!fs::exists(where, error)) return {};
  if (!fs::is_directory(where, error)) return {PartsFolderRefusal::Kind::kFolderExists, folder};
  std::vector<fs::path> files;
  return ListImportedFiles(folder, files);
}

LayeredFile ReadPaintingToImport(const std::string& path) {
  return ReadLayeredFile(path, {}, {.composite = false, .leave_pixels_stored = true});
}

PartsFolderRefusal WritePartsFolder(const LayeredFile& file, const ImportPlan& plan,
                                    const std::string& folder, bool replace) {
  std::error_code error;
  const fs::path where = FileSystemPath(folder);
  if (fs::exists(where, error)) {
    if (!replace || !fs::is_directory(where, error)) {
      return {PartsFolderRefusal::Kind::kFolderExists, folder};
    }
    PartsFolderRefusal refusal = ClearImportedFolder(folder);
    if (refusal.kind != PartsFolderRefusal::Kind::kNone) return refusal;
  } else if (!fs::create_directory(where, error)) {
    throw FileError(folder, error ? error.message() : "cannot be created");
  }

  // The list first, so that a folder left half written is still known to be ours.
  std::ostringstream manifest;
  manifest << "# The pictures an import of a layered painting wrote; the next import replaces "
              "them.\n";
  for (const PlannedPart& part : plan.parts) manifest << part.file_name << ".png\n";
  WriteFileBytes(JoinFolderEntry(folder, kImportManifestName), manifest.str());

  // The parts first, in bands of rows that the cores share; the thread that draws the last band
  // of a part writes its file and keeps its thumbnail. Then the drawn previews, laid together
  // from the thumbnails of the parts that show each state.
  const LayerAncestors ancestors = CollectAncestors(file);
  std::vector<std::string> failures(plan.parts.size());
  std::mutex failures_lock;
  const auto fail = [&](size_t i, const std::string& reason) {
    const std::lock_guard<std::mutex> hold(failures_lock);
    if (failures[i].empty()) failures[i] = reason.empty() ? "cannot be drawn" : reason;
  };
  const auto attempt = [&](size_t i, const auto& step) {
    try {
      step();
    } catch (const FileError& e) {
      fail(i, e.reason());
    } catch (const std::exception& e) {
      fail(i, e.what());
    }
  };
  std::vector<RgbaImage> thumbnails(plan.parts.size());
  std::vector<size_t> parts;
  std::vector<size_t> previews;
  for (size_t i = 0; i < plan.parts.size(); ++i) {
    (plan.parts[i].kind == PlannedPart::Kind::kDrawnPreview ? previews : parts).push_back(i);
  }
  struct PartInProgress {
    std::once_flag started;
    std::unique_ptr<PartPicture> picture;
    std::atomic<size_t> bands_left{0};
  };
  std::vector<PartInProgress> progress(parts.size());
  const size_t bands = PartBandCount(file);
  const auto draw_band = [&](size_t task) {
    const size_t k = task / bands;
    const size_t i = parts[k];
    PartInProgress& part = progress[k];
    // No exception leaves call_once: a part that cannot be set up has no picture.
    std::call_once(part.started, [&] {
      attempt(i, [&] {
        part.picture = std::make_unique<PartPicture>(file, plan.parts[i], ancestors);
        part.bands_left = part.picture->BandCount();
      });
    });
    if (!part.picture) return;
    attempt(i, [&] { part.picture->DrawBand(task % bands); });
    if (--part.bands_left != 0) return;
    attempt(i, [&] {
      if (failures[i].empty()) {
        WriteFileBytes(JoinFolderEntry(folder, plan.parts[i].file_name + ".png"),
                       part.picture->TakePng());
        thumbnails[i] = part.picture->TakeThumbnail();
      }
    });
    part.picture.reset();
  };
  const auto draw_preview = [&](size_t task) {
    const size_t i = previews[task];
    attempt(i, [&] {
      RgbaImage image;
      for (const size_t shown : plan.parts[i].state_parts) {
        if (image.rgba.empty()) {
          image = thumbnails[shown];
        } else {
          DrawOver(image, thumbnails[shown]);
        }
      }
      WriteFileBytes(JoinFolderEntry(folder, plan.parts[i].file_name + ".png"),
                     EncodeFastPng(image.width, image.height, image.rgba));
    });
  };
  RunOnEveryCore(parts.size() * bands, draw_band);
  RunOnEveryCore(previews.size(), draw_preview);
  for (size_t i = 0; i < failures.size(); ++i) {
    if (!failures[i].empty()) {
      throw FileError(JoinFolderEntry(folder, plan.parts[i].file_name + ".png"), failures[i]);
    }
  }
  return {};
}
