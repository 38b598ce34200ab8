#include "import/parts_folder_writer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "base/platform_path.h"
#include "base/system_reason.h"
#include "import/composite_layer.h"
#include "import/fast_png.h"
#include "import/part_picture.h"
#include "layered/psd_reader.h"
#include "picture/lay_over.h"

namespace {

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  errno = 0;
  std::ofstream out(FileSystemPath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The stream keeps no reason of its own; the system's is in errno.
  if (!out) throw FileError(path, errno != 0 ? SystemReason(errno) : MadeText("cannot be written"));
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

LayeredFile ReadPaintingToImport(const std::string& path) {
  // The stored composite too, when it can be read: the import compares its own drawing with it.
  LayeredFile file = ReadLayeredFile(
      path, {}, {.composite = true, .leave_pixels_stored = true, .composite_optional = true});
  AddCompositeWhenNoLayerHasPixels(file, path);
  return file;
}

void WritePartPictures(const LayeredFile& file, const ImportPlan& plan, const std::string& folder) {
  // The parts first, in bands of rows that the cores share; the thread that draws the last band
  // of a part writes its file and keeps its thumbnail. Then the drawn previews, laid together
  // from the thumbnails of the parts that show each state.
  const LayerAncestors ancestors = CollectAncestors(file);
  std::vector<MadeText> failures(plan.parts.size());
  std::mutex failures_lock;
  const auto fail = [&](size_t i, MadeText reason) {
    const std::lock_guard<std::mutex> hold(failures_lock);
    if (failures[i].empty()) failures[i] = std::move(reason);
  };
  const auto attempt = [&](size_t i, const auto& step) {
    try {
      step();
    } catch (const FileError& e) {
      fail(i, e.made_reason());
    } catch (const std::exception& e) {
      fail(i, *e.what() != '\0' ? MadeText::Shown(e.what()) : MadeText("cannot be drawn"));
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
          LayOver(thumbnails[shown], image);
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
}
