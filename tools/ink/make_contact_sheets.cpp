// Draws review sheets of the glyph library: one row per class with its allographs as pen paths
// (each stroke shaded from green at its start to red at its end, its number at the start, the
// held-out allographs framed red, the writer-only ones blue), then samples by train writers and by
// held-out writers.
//
//   ink_contact_sheets <output directory> [classes per sheet] [seed] [options]
//     --new            only the classes with writer-only allographs, and only those allographs
//     --codes A,B,...  only these classes (hexadecimal codes)
//     --font F         instead of the library, the glyphs of an installed font for the classes
//                      ("hershey:timesr", "lff:iso3098"), to choose sources from
//     --compact        palette PNGs, a third of the size (for sheets that are committed)
//     --no-librecad    without the allographs made from LibreCAD glyphs (for sheets that are committed:
//                      no LibreCAD coordinates go into the tree)
//     --variety        instead, the symbol finder's classes (or --codes) varied as people vary them
//                      (symbol_variety.h): per class a row of varied glyphs of train and held-out
//                      writers' forms, and under it each drawn by its writer
//
// The sheets of the whole library are made where the fonts are installed and are not committed: they
// draw font glyphs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "canvas.h"
#include "tools/ink/font_readers.h"
#include "tools/ink/glyph_library.h"
#include "tools/ink/rng.h"
#include "tools/ink/symbol_variety.h"

namespace {

using ink::Canvas;
using ink::Point;
using ink::Rgb;

constexpr int kCell = 80;
constexpr int kAllographColumns = 12;  // a class with more wraps onto a second row
constexpr int kSamples = 3;            // per writer range

Rgb shade(float t) {
  return {static_cast<uint8_t>(40 + 200 * t), static_cast<uint8_t>(170 * (1.0f - t)), 40};
}

void drawStrokes(Canvas& c, const std::vector<std::vector<Point>>& strokes, const std::vector<ink::Glyph>& label) {
  for (size_t k = 0; k < strokes.size(); ++k) {
    const auto& s = strokes[k];
    if (s.size() == 1) c.dot(s[0], 3, {200, 0, 160});
    for (size_t i = 0; i + 1 < s.size(); ++i) c.line(s[i], s[i + 1], shade((i + 0.5f) / static_cast<float>(s.size() - 1)), 2);
    c.dot(s[0], 2, {0, 90, 255});
    c.text(label, {s[0].x + 3, s[0].y - 11}, 7, std::to_string(k + 1), {0, 90, 255});
  }
}

// Glyph space fitted to a cell (wide glyphs shrink to fit), a capital's top and baseline where they
// fall for every glyph of a size.
std::vector<std::vector<Point>> placeGlyph(const ink::Glyph& g, int x0, int y0) {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& s : g.strokes)
    for (const Point& p : s) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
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
  for (const auto& s : ink.strokes)
    for (const auto& p : s) {
      minX = std::min<float>(minX, p.x), maxX = std::max<float>(maxX, p.x);
      minY = std::min<float>(minY, p.y), maxY = std::max<float>(maxY, p.y);
    }
  const float span = std::max({maxX - minX, maxY - minY, 150.0f});
  const float k = (kCell - 12) / span;
  std::vector<std::vector<Point>> out;
  for (const auto& s : ink.strokes) {
    out.emplace_back();
    for (const auto& p : s)
      out.back().push_back({x0 + kCell / 2.0f + (p.x - (minX + maxX) / 2.0f) * k, y0 + kCell / 2.0f + (p.y - (minY + maxY) / 2.0f) * k});
  }
  return out;
}

void frame(Canvas& c, int x, int y, Rgb colour) {
  const float r = static_cast<float>(x + kCell - 1), b = static_cast<float>(y + kCell - 1);
  c.line({float(x), float(y)}, {r, float(y)}, colour);
  c.line({float(x), b}, {r, b}, colour);
  c.line({float(x), float(y)}, {float(x), b}, colour);
  c.line({r, float(y)}, {r, b}, colour);
}

std::string codeName(uint16_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "%04X", code);
  return name;
}

// One row band of a class: which allographs it shows.
struct Entry {
  const ink::GlyphClass* glyphClass;
  std::vector<size_t> allographs;
};

int drawLibrary(const ink::GlyphLibrary& library, const std::vector<Entry>& entries, const std::string& dir,
                size_t perSheet, uint64_t seed, const std::vector<ink::Glyph>& label, bool compact) {
  const int columns = 1 + kAllographColumns + 2 * kSamples;
  for (size_t first = 0, sheet = 1; first < entries.size(); first += perSheet, ++sheet) {
    const size_t count = std::min(perSheet, entries.size() - first);
    int height = 24;
    for (size_t r = 0; r < count; ++r)
      height += kCell * std::max<int>(1, (static_cast<int>(entries[first + r].allographs.size()) + kAllographColumns - 1) / kAllographColumns);
    Canvas c(columns * kCell, height);
    c.text(label, {6, 4}, 12,
           "class | allographs (start: blue dot, number; green to red; red frame held out, blue writer-only) | "
           "train writers | held-out writers",
           {0, 0, 0});
    int y = 24;
    for (size_t r = 0; r < count; ++r) {
      const Entry& e = entries[first + r];
      const ink::GlyphClass& gc = *e.glyphClass;
      c.text(label, {6, float(y + 10)}, 14, codeName(gc.code), {0, 0, 0});
      c.text(label, {6, float(y + 34)}, 9, std::to_string(gc.allographs.size()) + " allo", {90, 90, 90});
      for (size_t k = 0; k < e.allographs.size(); ++k) {
        const ink::Allograph& a = gc.allographs[e.allographs[k]];
        const int x = static_cast<int>(1 + k % kAllographColumns) * kCell;
        const int ay = y + static_cast<int>(k / kAllographColumns) * kCell;
        frame(c, x, ay, a.writerHeldOut ? Rgb{220, 0, 0} : (a.forRanges() ? Rgb{200, 200, 200} : Rgb{80, 120, 230}));
        drawStrokes(c, placeGlyph(a.glyph, x, ay), label);
        const char* source[] = {"H", "L", "D", "C", "W"};
        std::string note = std::string(source[static_cast<int>(a.spec->source)]) + (a.spec->checked ? " ok" : "");
        if (a.spec->label[0] != '\0') note += std::string(" ") + a.spec->label;
        c.text(label, {float(x + 3), float(ay + kCell - 11)}, 6, note, {110, 110, 110});
      }
      for (int k = 0; k < 2 * kSamples; ++k) {
        const int x = (1 + kAllographColumns + k) * kCell;
        const ink::Style style = k < kSamples ? ink::Style::WriterTrain : ink::Style::WriterHeldOut;
        frame(c, x, y, style == ink::Style::WriterTrain ? Rgb{160, 200, 160} : Rgb{160, 160, 220});
        const uint64_t s = ink::sampleSeed(seed, gc.code * 16u + static_cast<uint64_t>(k));
        const ink::Writer writer = ink::drawWriter(style, s);
        drawStrokes(c, placeInk(library.sample(gc, writer, {100.0f, 100.0f, 200.0f}, ink::mix64(s)), x, y), label);
      }
      y += kCell * std::max<int>(1, (static_cast<int>(e.allographs.size()) + kAllographColumns - 1) / kAllographColumns);
    }
    char file[64];
    std::snprintf(file, sizeof file, "/sheet-%02zu.png", sheet);
    if (!(compact ? c.writeCompactPng(dir + file) : c.writePng(dir + file))) {
      std::fprintf(stderr, "cannot write %s%s\n", dir.c_str(), file);
      return 1;
    }
  }
  return 0;
}

// The finder's symbols varied with the ranges people use: for each class a row of varied glyphs (the
// forms of train and held-out writers in turn, stroke order numbered), and under each its ink.
int drawVariety(const ink::GlyphLibrary& library, const std::vector<uint16_t>& codes, const std::string& dir,
                uint64_t seed, const std::vector<ink::Glyph>& label, bool compact) {
  constexpr int kColumns = 14;
  const ink::SymbolVariety variety = ink::peopleSymbolVariety();
  Canvas c((1 + kColumns) * kCell, 24 + static_cast<int>(codes.size()) * 2 * kCell);
  c.text(label, {6, 4}, 12, "class | varied glyphs (start: blue dot, number; green to red), under each its writer's ink "
                            "(green frame train writer, blue held-out)", {0, 0, 0});
  int y = 24;
  for (uint16_t code : codes) {
    const ink::GlyphClass* gc = library.find(code);
    if (gc == nullptr) continue;
    c.text(label, {6, float(y + 10)}, 14, codeName(code), {0, 0, 0});
    for (int k = 0; k < kColumns; ++k) {
      const int x = (1 + k) * kCell;
      const ink::Style style = k % 2 == 0 ? ink::Style::WriterTrain : ink::Style::WriterHeldOut;
      const uint64_t s = ink::sampleSeed(seed, code * 64u + static_cast<uint64_t>(k));
      const ink::Writer writer = ink::drawWriter(style, s);
      const ink::Glyph g = ink::varySymbol(library.writerGlyph(*gc, writer, s), code, variety, ink::mix64(s ^ 1));
      const Rgb colour = style == ink::Style::WriterTrain ? Rgb{160, 200, 160} : Rgb{160, 160, 220};
      frame(c, x, y, colour);
      drawStrokes(c, placeGlyph(g, x, y), label);
      frame(c, x, y + kCell, colour);
      drawStrokes(c, placeInk(ink::synthesize(g, writer, {100.0f, 100.0f, 200.0f}, ink::mix64(s ^ 2), code), x, y + kCell),
                  label);
    }
    y += 2 * kCell;
  }
  const std::string path = dir + "/variety.png";
  return (compact ? c.writeCompactPng(path) : c.writePng(path)) ? 0 : 1;
}

// The glyphs of one installed font for the codes, as read and cleaned, twelve to a row.
int drawFont(const std::string& font, const std::vector<uint16_t>& codes, const std::string& dir,
             const std::vector<ink::Glyph>& label) {
  std::vector<std::pair<uint16_t, ink::Glyph>> glyphs;
  const size_t colon = font.find(':');
  const std::string kind = font.substr(0, colon), file = font.substr(colon + 1);
  if (kind == "hershey") {
    const auto g = ink::readJhf(ink::defaultHersheyDir() + "/" + file + ".jhf");
    if (!g) return std::fprintf(stderr, "cannot read %s\n", font.c_str()), 1;
    for (uint16_t code : codes)
      if (code >= 32 && code - 32u < g->size()) glyphs.push_back({code, (*g)[code - 32]});
  } else {
    const std::string lff = ink::defaultLffPath();
    const auto g = ink::readLff(lff.substr(0, lff.find_last_of('/')) + "/" + file + ".lff");
    if (!g) return std::fprintf(stderr, "cannot read %s\n", font.c_str()), 1;
    for (uint16_t code : codes) {
      const auto it = g->find(code);
      if (it == g->end()) continue;
      ink::Glyph flipped;  // y up in the file
      for (const auto& s : it->second.strokes) {
        flipped.strokes.emplace_back();
        for (const Point& p : s) flipped.strokes.back().push_back({p.x / 9.0f, -p.y / 9.0f});
      }
      glyphs.push_back({code, flipped});
    }
  }
  const int columns = 12, rows = (static_cast<int>(glyphs.size()) + columns - 1) / columns;
  Canvas c(columns * kCell, std::max(1, rows) * kCell + 24);
  c.text(label, {6, 4}, 12, font, {0, 0, 0});
  for (size_t k = 0; k < glyphs.size(); ++k) {
    const int x = static_cast<int>(k % columns) * kCell, y = 24 + static_cast<int>(k / columns) * kCell;
    frame(c, x, y, {200, 200, 200});
    ink::Glyph g = glyphs[k].second;
    if (kind == "hershey")
      for (auto& s : g.strokes)
        for (Point& p : s) p = {p.x / 21.0f, (p.y + 12.0f) / 21.0f};
    drawStrokes(c, placeGlyph(g, x, y), label);
    c.text(label, {float(x + 3), float(y + kCell - 11)}, 7, codeName(glyphs[k].first), {110, 110, 110});
  }
  std::string name = font;
  std::replace(name.begin(), name.end(), ':', '-');
  return c.writePng(dir + "/font-" + name + ".png") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output directory> [classes per sheet] [seed] [--new] [--codes A,B] [--font F] [--variety]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  size_t perSheet = 12;
  uint64_t seed = 1;
  bool onlyNew = false, compact = false, noLibrecad = false, variety = false;
  std::set<uint16_t> only;
  std::string font;
  int positional = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--new") {
      onlyNew = true;
    } else if (a == "--compact") {
      compact = true;
    } else if (a == "--no-librecad") {
      noLibrecad = true;
    } else if (a == "--variety") {
      variety = true;
    } else if (a == "--codes" && i + 1 < argc) {
      for (char* p = argv[++i]; *p != '\0';) {
        char* end = nullptr;
        only.insert(static_cast<uint16_t>(std::strtoul(p, &end, 16)));
        p = *end == ',' ? end + 1 : end;
        if (end == p) break;
      }
    } else if (a == "--font" && i + 1 < argc) {
      font = argv[++i];
    } else if (positional++ == 0) {
      perSheet = std::strtoul(argv[i], nullptr, 10);
    } else {
      seed = std::strtoull(argv[i], nullptr, 10);
    }
  }
  std::error_code ignored;  // a directory that cannot be made shows as the first sheet failing to write
  std::filesystem::create_directories(dir, ignored);
  const auto label = ink::readJhf(ink::defaultHersheyDir() + "/futural.jhf");
  std::string error;
  auto library = ink::GlyphLibrary::load(ink::defaultFontPaths(), &error);
  if (!label || !library) {
    std::fprintf(stderr, "cannot build the library: %s\n", error.c_str());
    return 1;
  }
  if (noLibrecad) library = library->withoutLibrecad();
  if (variety) {
    std::vector<uint16_t> codes{'?', 0x2606, 0x2661, 0x263A, 0x233E, '*', '@', 'o'};
    if (!only.empty()) codes.assign(only.begin(), only.end());
    return drawVariety(*library, codes, dir, seed, *label, compact);
  }
  if (!font.empty()) {
    std::vector<uint16_t> codes;
    for (const ink::GlyphClass& gc : library->classes())
      if (only.empty() || only.count(gc.code)) codes.push_back(gc.code);
    return drawFont(font, codes, dir, *label);
  }
  std::vector<Entry> entries;
  size_t allographs = 0;
  for (const ink::GlyphClass& gc : library->classes()) {
    if (!only.empty() && !only.count(gc.code)) continue;
    Entry e{&gc, {}};
    for (size_t k = 0; k < gc.allographs.size(); ++k)
      if (!onlyNew || !gc.allographs[k].forRanges()) e.allographs.push_back(k);
    allographs += e.allographs.size();
    if (!e.allographs.empty()) entries.push_back(std::move(e));
  }
  const int status = drawLibrary(*library, entries, dir, perSheet, seed, *label, compact);
  std::printf("%zu classes, %zu allographs drawn\n", entries.size(), allographs);
  return status;
}
