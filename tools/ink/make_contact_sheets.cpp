// Draws review sheets of the glyph library: one row per class with its allographs as pen paths
// (each stroke shaded from green at its start to red at its end, its number at the start, the
// held-out allograph framed), then samples of the train style and of the held-out style.
//
//   ink_contact_sheets <output directory> [classes per sheet] [seed]
//
// The sheets are made where the fonts are installed and are not committed: they draw font glyphs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "canvas.h"
#include "font_readers.h"
#include "glyph_library.h"

namespace {

using ink::Canvas;
using ink::Point;
using ink::Rgb;

constexpr int kCell = 96;
constexpr int kSamples = 4;  // per style

Rgb shade(float t) {
  return {static_cast<uint8_t>(40 + 200 * t), static_cast<uint8_t>(170 * (1.0f - t)), 40};
}

void drawStrokes(Canvas& c, const std::vector<std::vector<Point>>& strokes, const std::vector<ink::Glyph>& label) {
  for (size_t k = 0; k < strokes.size(); ++k) {
    const auto& s = strokes[k];
    if (s.size() == 1) {
      c.dot(s[0], 3, {200, 0, 160});
    }
    for (size_t i = 0; i + 1 < s.size(); ++i) {
      c.line(s[i], s[i + 1], shade((i + 0.5f) / static_cast<float>(s.size() - 1)), 2);
    }
    c.dot(s[0], 2, {0, 90, 255});
    c.text(label, {s[0].x + 3, s[0].y - 12}, 8, std::to_string(k + 1), {0, 90, 255});
  }
}

// Glyph space -1.5..1.5 across, -0.35..1.35 down, fitted to a cell; wider glyphs shrink to fit.
std::vector<std::vector<Point>> placeGlyph(const ink::Glyph& g, int x0, int y0) {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& s : g.strokes) {
    for (const Point& p : s) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  }
  const float span = std::max({1.7f, maxX - minX + 0.2f, maxY - minY + 0.2f});
  const float k = (kCell - 8) / span;
  const float cx = (minX + maxX) / 2.0f;
  const float top = std::min(-0.35f, minY - 0.1f);
  std::vector<std::vector<Point>> out;
  for (const auto& s : g.strokes) {
    out.emplace_back();
    for (const Point& p : s) out.back().push_back({x0 + kCell / 2.0f + (p.x - cx) * k, y0 + 4 + (p.y - top) * k});
  }
  return out;
}

std::vector<std::vector<Point>> placeInk(const ink::Ink& ink, int x0, int y0) {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& s : ink.strokes) {
    for (const auto& p : s) {
      minX = std::min<float>(minX, p.x), maxX = std::max<float>(maxX, p.x);
      minY = std::min<float>(minY, p.y), maxY = std::max<float>(maxY, p.y);
    }
  }
  const float span = std::max({maxX - minX, maxY - minY, 150.0f});
  const float k = (kCell - 12) / span;
  std::vector<std::vector<Point>> out;
  for (const auto& s : ink.strokes) {
    out.emplace_back();
    for (const auto& p : s) {
      out.back().push_back({x0 + kCell / 2.0f + (p.x - (minX + maxX) / 2.0f) * k,
                            y0 + kCell / 2.0f + (p.y - (minY + maxY) / 2.0f) * k});
    }
  }
  return out;
}

void frame(Canvas& c, int x, int y, Rgb colour) {
  c.line({float(x), float(y)}, {float(x + kCell - 1), float(y)}, colour);
  c.line({float(x), float(y + kCell - 1)}, {float(x + kCell - 1), float(y + kCell - 1)}, colour);
  c.line({float(x), float(y)}, {float(x), float(y + kCell - 1)}, colour);
  c.line({float(x + kCell - 1), float(y)}, {float(x + kCell - 1), float(y + kCell - 1)}, colour);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output directory> [classes per sheet] [seed]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  std::error_code ignored;  // a directory that cannot be made shows as the first sheet failing to write
  std::filesystem::create_directories(dir, ignored);
  const size_t perSheet = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 12;
  const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  const auto label = ink::readJhf(ink::defaultHersheyDir() + "/futural.jhf");
  std::string error;
  const auto library = ink::GlyphLibrary::load(ink::defaultFontPaths(), &error);
  if (!label || !library) {
    std::fprintf(stderr, "cannot build the library: %s\n", error.c_str());
    return 1;
  }
  const auto& classes = library->classes();
  const int columns = 1 + 6 + 2 * kSamples;
  for (size_t first = 0, sheet = 1; first < classes.size(); first += perSheet, ++sheet) {
    const size_t count = std::min(perSheet, classes.size() - first);
    Canvas c(columns * kCell, static_cast<int>(count) * kCell + 24);
    c.text(*label, {6, 4}, 12, "class | allographs (start: blue dot and number; green to red) | train | held-out", {0, 0, 0});
    for (size_t r = 0; r < count; ++r) {
      const ink::GlyphClass& gc = classes[first + r];
      const int y = 24 + static_cast<int>(r) * kCell;
      char name[16];
      std::snprintf(name, sizeof name, "%04X", gc.code);
      c.text(*label, {6, float(y + 10)}, 14, name, {0, 0, 0});
      c.text(*label, {6, float(y + 34)}, 10, std::to_string(gc.allographs.size()) + " allo", {90, 90, 90});
      for (size_t a = 0; a < gc.allographs.size() && a < 6; ++a) {
        const int x = static_cast<int>(1 + a) * kCell;
        frame(c, x, y, gc.allographs[a].heldOut ? Rgb{220, 0, 0} : Rgb{200, 200, 200});
        drawStrokes(c, placeGlyph(gc.allographs[a].glyph, x, y), *label);
        const ink::AllographSpec& spec = *gc.allographs[a].spec;
        const char* source[] = {"H", "L", "D", "C", "W"};
        c.text(*label, {float(x + 3), float(y + kCell - 12)}, 7,
               std::string(source[static_cast<int>(spec.source)]) + (spec.checked ? " ok" : ""), {120, 120, 120});
      }
      for (int k = 0; k < 2 * kSamples; ++k) {
        const int x = (7 + k) * kCell;
        const ink::Style style = k < kSamples ? ink::Style::Train : ink::Style::HeldOut;
        frame(c, x, y, style == ink::Style::Train ? Rgb{160, 200, 160} : Rgb{160, 160, 220});
        const ink::Ink ink = library->sample(gc, style, {100.0f, 100.0f, 200.0f}, seed * 1000003 + first * 97 + r * 13 + k);
        drawStrokes(c, placeInk(ink, x, y), *label);
      }
    }
    char file[64];
    std::snprintf(file, sizeof file, "/sheet-%02zu.png", sheet);
    if (!c.writePng(dir + file)) {
      std::fprintf(stderr, "cannot write %s%s\n", dir.c_str(), file);
      return 1;
    }
  }
  std::printf("%zu classes, %zu allographs\n", classes.size(), ink::allographSpecs().size());
  return 0;
}
