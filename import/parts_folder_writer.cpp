#include "import/parts_folder_writer.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "base/platform_path.h"
#include "import/fast_png.h"
#include "layered/layer_compositor.h"

namespace fs = std::filesystem;

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  const std::string_view tail = text.substr(text.size() - end.size());
  return std::equal(tail.begin(), tail.end(), end.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

// The picture scaled down so that its long side is kPreviewLongSide, each pixel the
// alpha-weighted mean of the pixels it covers.
RgbaImage Thumbnail(const RgbaImage& image) {
  const int32_t long_side = std::max(image.width, image.height);
  if (long_side <= kPreviewLongSide) return image;
  RgbaImage out;
  out.width = std::max<int32_t>(
      1, static_cast<int32_t>(int64_t{image.width} * kPreviewLongSide / long_side));
  out.height = std::max<int32_t>(
      1, static_cast<int32_t>(int64_t{image.height} * kPreviewLongSide / long_side));
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  for (int32_t y = 0; y < out.height; ++y) {
    const int64_t y0 = int64_t{y} * image.height / out.height;
    const int64_t y1 = std::max(y0 + 1, int64_t{y + 1} * image.height / out.height);
    for (int32_t x = 0; x < out.width; ++x) {
      const int64_t x0 = int64_t{x} * image.width / out.width;
      const int64_t x1 = std::max(x0 + 1, int64_t{x + 1} * image.width / out.width);
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int64_t sy = y0; sy < y1; ++sy) {
        const uint8_t* p = &image.rgba[static_cast<size_t>((sy * image.width + x0) * 4)];
        for (int64_t sx = x0; sx < x1; ++sx, p += 4) {
          for (int c = 0; c < 3; ++c) sum[c] += uint64_t{p[c]} * p[3];
          sum[3] += p[3];
        }
      }
      uint8_t* q = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
      const uint64_t count = static_cast<uint64_t>((y1 - y0) * (x1 - x0));
      if (sum[3] == 0) continue;
      for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>((sum[c] + sum[3] / 2) / sum[3]);
      q[3] = static_cast<uint8_t>((sum[3] + count / 2) / count);
    }
  }
  return out;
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

// The groups that hold each layer, innermost last.
void CollectAncestors(const std::vector<Layer>& layers, std::vector<const Layer*>& above,
                      std::map<const Layer*, std::vector<const Layer*>>& out) {
  for (const Layer& layer : layers) {
    out[&layer] = above;
    above.push_back(&layer);
    CollectAncestors(layer.children, above, out);
    above.pop_back();
  }
}

// A layer that draws its own pixels unchanged: nothing of it or of its groups blends, fades,
// masks or clips it.
bool DrawsItsPixels(const Layer& layer, bool own) {
  const bool blends_plainly =
      own ? layer.blend_mode == BlendMode::kNormal
          : layer.blend_mode == BlendMode::kNormal || layer.blend_mode == BlendMode::kPassThrough;
  return blends_plainly && layer.opacity == 255 && layer.fill_opacity == 255 && !layer.mask &&
         !layer.clipping && layer.features == 0 && (own ? !layer.is_group : layer.visible);
}

// The picture of one part. A part of one plain layer is that layer's pixels on the canvas, which
// is what the compositor draws, without its float canvas.
RgbaImage PartPicture(const LayeredFile& file, const PlannedPart& part,
                      const std::map<const Layer*, std::vector<const Layer*>>& ancestors) {
  if (part.layers.size() == 1 && DrawsItsPixels(*part.layers[0], true)) {
    const Layer& layer = *part.layers[0];
    const auto found = ancestors.find(&layer);
    if (found != ancestors.end() &&
        std::all_of(found->second.begin(), found->second.end(),
                    [](const Layer* group) { return DrawsItsPixels(*group, false); })) {
      RgbaImage image{file.width, file.height,
                      std::vector<uint8_t>(static_cast<size_t>(file.width) * file.height * 4)};
      const LayerRect& r = layer.bounds;
      const int64_t left = std::max<int64_t>(0, r.left);
      const int64_t right = std::min<int64_t>(file.width, r.right);
      for (int64_t y = std::max<int64_t>(0, r.top); y < std::min<int64_t>(file.height, r.bottom);
           ++y) {
        const uint8_t* from = layer.rgba.data() + ((y - r.top) * r.Width() + (left - r.left)) * 4;
        uint8_t* to = image.rgba.data() + (y * file.width + left) * 4;
        for (int64_t x = left; x < right; ++x, from += 4, to += 4) {
          if (from[3] != 0) std::copy(from, from + 4, to);
        }
      }
      return image;
    }
  }
  return ComposeChosenLayers(file, part.layers);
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

  // The parts first, one per core; each keeps a thumbnail. Then the drawn previews, laid
  // together from the thumbnails of the parts that show each state.
  std::map<const Layer*, std::vector<const Layer*>> ancestors;
  std::vector<const Layer*> above;
  CollectAncestors(file.layers, above, ancestors);
  std::vector<std::string> failures(plan.parts.size());
  std::vector<RgbaImage> thumbnails(plan.parts.size());
  const auto write = [&](size_t i) {
    const PlannedPart& part = plan.parts[i];
    try {
      RgbaImage image;
      if (part.kind == PlannedPart::Kind::kDrawnPreview) {
        for (const size_t shown : part.state_parts) {
          if (image.rgba.empty()) {
            image = thumbnails[shown];
          } else {
            DrawOver(image, thumbnails[shown]);
          }
        }
      } else {
        image = PartPicture(file, part, ancestors);
        thumbnails[i] = Thumbnail(image);
      }
      const std::string png = EncodeFastPng(image.width, image.height, image.rgba);
      WriteFileBytes(JoinFolderEntry(folder, part.file_name + ".png"), png);
    } catch (const FileError& e) {
      failures[i] = e.reason();
    } catch (const std::exception& e) {
      failures[i] = e.what();
    }
  };
  std::vector<size_t> parts;
  std::vector<size_t> previews;
  for (size_t i = 0; i < plan.parts.size(); ++i) {
    (plan.parts[i].kind == PlannedPart::Kind::kDrawnPreview ? previews : parts).push_back(i);
  }
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  for (const std::vector<size_t>* batch : {&parts, &previews}) {
    std::atomic<size_t> next{0};
    const auto work = [&] {
      for (size_t k = next++; k < batch->size(); k = next++) write((*batch)[k]);
    };
    std::vector<std::thread> threads;
    for (size_t t = 1; t < std::min(cores, batch->size()); ++t) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
  }
  for (size_t i = 0; i < failures.size(); ++i) {
    if (!failures[i].empty()) {
      throw FileError(JoinFolderEntry(folder, plan.parts[i].file_name + ".png"), failures[i]);
    }
  }
  return {};
}
