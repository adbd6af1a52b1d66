// inkdoc_layout_dump <features|strokes> <out> <pages> <seed> <train|held-out|writer-train|writer-validation|writer-held-out|font-train|font-validation|real-train|real-validation> [hanzi dir] [formula layouts] [--neat]
//
// Notes pages (every style but train and held-out) are marked up (layout_pages::page) unless --neat.
// features: for every stroke of every page, one record of 80 bytes, little-endian: the 16 features
//   as the classifier computes them (float32), then int32 page, int32 text line (-1 for drawings),
//   int32 content kind (ink::PageItem) and int32 text (1 or 0).
// strokes: the pages' strokes for the Java tests: u32 page count; per page u32 stroke count; per
//   stroke u32 point count, int32 line, int32 text, then x and y (float32) of each point.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "document/core/feature_extractor.h"
#include "document/core/feature_matrix.h"
#include "document/model/layout_pages.h"

namespace {

void put(std::ofstream& out, const void* p, size_t n) { out.write(static_cast<const char*>(p), static_cast<std::streamsize>(n)); }
void putI32(std::ofstream& out, int32_t v) { put(out, &v, 4); }
void putF32(std::ofstream& out, float v) { put(out, &v, 4); }

}  // namespace

int main(int argc, char** argv) {
  const bool neat = ink::takeFlag(argc, argv, "--neat");
  if (argc < 6 || (std::strcmp(argv[1], "features") != 0 && std::strcmp(argv[1], "strokes") != 0)) {
    std::fprintf(stderr,
                 "usage: inkdoc_layout_dump <features|strokes> <out> <pages> <seed> <train|held-out|writer-train|writer-validation|writer-held-out|font-train|font-validation|real-train|real-validation> "
                 "[hanzi dir] [formula layouts] [--neat]\n");
    return 2;
  }
  const bool features = std::strcmp(argv[1], "features") == 0;
  const int pages = std::atoi(argv[3]);
  uint64_t seed = std::strtoull(argv[4], nullptr, 0), stream = 0;
  ink::Style style = ink::Style::Train;
  if (!layout_pages::parsePageStyle(argv[5], &style, &stream)) {
    std::fprintf(stderr, "the style is train, held-out, writer-train, writer-validation, writer-held-out, real-train or real-validation (notes pages)\n");
    return 2;
  }
  seed ^= stream;
  const std::string hanzi = argc > 6 ? argv[6] : "tools/ink/data/hanzi";
  const std::string layouts = argc > 7 ? argv[7] : "";
  std::string error;
  const auto sources = layout_pages::loadSources(hanzi, layouts, &error);
  if (!sources || !layout_pages::addRealHands(argv[5], sources.get(), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  if (!features) putI32(out, pages);
  Core::OfflineFeatureExtractor extractor;
  long rows = 0;
  for (int k = 0; k < pages; ++k) {
    const ink::Page page = layout_pages::page(*sources, style, seed, static_cast<uint64_t>(k), neat);
    const layout_pages::Truth truth = layout_pages::truth(page);
    if (!features) {
      putI32(out, static_cast<int32_t>(page.strokes.size()));
      for (size_t i = 0; i < page.strokes.size(); ++i) {
        putI32(out, static_cast<int32_t>(page.strokes[i].points.size()));
        putI32(out, truth.line[i]);
        putI32(out, truth.text[i] ? 1 : 0);
        for (const ink::InkPoint& p : page.strokes[i].points) {
          putF32(out, p.x);
          putF32(out, p.y);
        }
      }
      continue;
    }
    Core::StrokeStorage storage;
    layout_pages::store(page, storage);
    Core::FeatureRows feature;
    if (!Core::buildFeatureRows(storage, extractor, feature)) {
      std::fprintf(stderr, "page %d: no features\n", k);
      return 1;
    }
    for (size_t i = 0; i < feature.ids.size(); ++i) {
      const int row = feature.rowOf[i];
      if (row < 0) continue;  // composed strokes always have points
      put(out, &feature.features.at(static_cast<unsigned>(row), 0), 16 * sizeof(float));
      putI32(out, k);
      putI32(out, truth.line[i]);
      putI32(out, static_cast<int32_t>(truth.item[i]));
      putI32(out, truth.text[i] ? 1 : 0);
      ++rows;
    }
  }
  if (!out.flush()) {
    std::fprintf(stderr, "write to %s failed\n", argv[2]);
    return 1;
  }
  std::fprintf(stderr, "%d pages, %ld rows\n", pages, rows);
  return 0;
}
