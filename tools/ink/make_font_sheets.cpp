// Review sheets of the handwriting fonts: per font, the classes people write most (digits, a-z, A-Z,
// + - = ( ) / < >, and the small Greek letters where the font has them) as traced pen strokes (each stroke shaded from green at its start to red at its
// end and numbered at its start, taps purple), each beside a sample of it drawn by a writer of the
// font's split; and a coverage table of every font (classes by kind, strokes per glyph).
//
//   ink_font_sheets <output directory> [seed] [--font NAME] [--compact] [--table-only] [--cell N]
//
// The sheets draw the installed fonts (scripts/setup-training); the traced glyphs are cached.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas.h"
#include "tools/ink/font_readers.h"
#include "tools/ink/glyph_library.h"
#include "tools/ink/handwriting_fonts.h"
#include "tools/ink/rng.h"

namespace {

// Train leaves the switch by break and shares the return at the end, so every path returns a
// string. drawSheet prints "training" for Train itself and calls this for the other splits; the
// table uses it for all of them.
const char* splitName(ink::FontSplit split) {
  switch (split) {
    case ink::FontSplit::Validation: return "validation";
    case ink::FontSplit::TrainMore: return "train-more";
    case ink::FontSplit::Train: break;
  }
  return "train";
}

using ink::Canvas;
using ink::Point;
using ink::Rgb;

// Canvas size, frames and glyph scale are all computed from this, so it is set while the options
// are read and must not change once a sheet is begun. It has to stay above 12, the margin fit
// takes off; the option's minimum of 40 sees to that.
int kCell = 56;  // --cell N for a closer look
// Must stay even: a class takes two neighbouring cells, and with 12 columns the traced one starts
// at column 10 at the latest, which leaves room for the drawn one beside it.
constexpr int kColumns = 12;  // six classes a row, each traced then drawn

// The order here is the order of the cells on the sheet.
const char kSheetClasses[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-=()/<>";

// t must lie in 0..1 for the channels to fit a byte: 0 gives (40, 170, 40) and 1 gives (240, 0,
// 40).
Rgb shade(float t) { return {static_cast<uint8_t>(40 + 200 * t), static_cast<uint8_t>(170 * (1.0f - t)), 40}; }

// Each stroke needs at least one point, since its first is read for the start dot and the number.
void drawStrokes(Canvas& c, const std::vector<std::vector<Point>>& strokes, const std::vector<ink::Glyph>& label) {
  for (size_t k = 0; k < strokes.size(); ++k) {
    const auto& s = strokes[k];
    // Drawn before the blue start dot and larger than it (3 against 2), so a tap keeps a purple
    // rim.
    if (s.size() == 1) c.dot(s[0], 3, {200, 0, 160});
    // The shade is taken at the middle of the segment: three points make two segments, at t = 0.25
    // and 0.75. The loop runs only for two or more points, so the divisor is never zero.
    for (size_t i = 0; i + 1 < s.size(); ++i) c.line(s[i], s[i + 1], shade((i + 0.5f) / static_cast<float>(s.size() - 1)), 2);
    c.dot(s[0], 2, {0, 90, 255});
    c.text(label, {s[0].x + 3, s[0].y - 9}, 6, std::to_string(k + 1), {0, 90, 255});
  }
}

// Points fitted into a cell, centred, keeping their proportions.
std::vector<std::vector<Point>> fit(const std::vector<std::vector<Point>>& strokes, int x0, int y0, float least) {
  // The limits start inside out so that the first point replaces all four.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& s : strokes)
    for (const Point& p : s) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  // "least" is the smallest extent, in the strokes' own units, that may fill the cell. It keeps a
  // small mark small and the divisor above zero for a single tap: with 56-pixel cells and 1.3, a
  // mark 0.13 wide comes out 4.4 pixels wide, not 44.
  const float k = (kCell - 12) / std::max({maxX - minX, maxY - minY, least});
  std::vector<std::vector<Point>> out;
  for (const auto& s : strokes) {
    out.emplace_back();
    for (const Point& p : s)
      out.back().push_back({x0 + kCell / 2.0f + (p.x - (minX + maxX) / 2) * k, y0 + kCell / 2.0f + (p.y - (minY + maxY) / 2) * k});
  }
  return out;
}

// Brings ink to the point type of traced glyphs so that fit and drawStrokes serve both; strokes
// keep their order, and so their numbers.
std::vector<std::vector<Point>> pointsOf(const ink::Ink& ink) {
  std::vector<std::vector<Point>> out;
  for (const auto& s : ink.strokes) {
    out.emplace_back();
    for (const auto& p : s) out.back().push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
  }
  return out;
}

// The far edges lie at kCell - 1, inside the cell, so neighbouring frames stand side by side and
// do not paint over each other.
void frame(Canvas& c, int x, int y, Rgb colour) {
  const float r = static_cast<float>(x + kCell - 1), b = static_cast<float>(y + kCell - 1);
  c.line({float(x), float(y)}, {r, float(y)}, colour);
  c.line({float(x), b}, {r, b}, colour);
  c.line({float(x), float(y)}, {float(x), b}, colour);
  c.line({r, float(y)}, {r, b}, colour);
}

bool drawSheet(const ink::GlyphLibrary& library, int index, const std::string& path, uint64_t seed, bool compact,
               const std::vector<ink::Glyph>& label) {
  const ink::HandwritingFont& font = ink::handwritingFonts()[static_cast<size_t>(index)];
  // The - 1 leaves out the string's terminating zero, which would otherwise become a class of its
  // own.
  std::vector<uint16_t> classes(kSheetClasses, kSheetClasses + sizeof kSheetClasses - 1);
  // A font with Greek shows the small Greek letters too.
  if (ink::handwritingFontGlyph(index, 0x3B1))
    for (uint16_t g = 0x3B1; g <= 0x3C9; ++g) classes.push_back(g);
  // Two cells a class, rounded up to whole rows: the 70 basic classes need 140 cells, so 12 rows;
  // the 25 Greek letters make it 190 cells and 16 rows.
  const int rows = static_cast<int>((2 * classes.size() + kColumns - 1) / kColumns);
  Canvas c(kColumns * kCell, rows * kCell + 22);
  const bool validation = font.split == ink::FontSplit::Validation;
  c.text(label, {6, 4}, 11,
         std::string(font.name) + " (" + (font.split == ink::FontSplit::Train ? "training" : splitName(font.split)) +
             " font) | traced strokes (start: number; green to red) | drawn by a " + (validation ? "held-out" : "train") + " writer",
         {0, 0, 0});
  for (size_t k = 0; k < classes.size(); ++k) {
    const uint16_t code = classes[k];
    // For k = 7 the traced cell is number 14: column 2, row 1, so x = 112 and y = 78 with 56-pixel
    // cells.
    const int x = static_cast<int>((2 * k) % kColumns) * kCell, y = 22 + static_cast<int>((2 * k) / kColumns) * kCell;
    frame(c, x, y, {200, 200, 200});
    frame(c, x + kCell, y, validation ? Rgb{160, 160, 220} : Rgb{160, 200, 160});
    char name[8];
    std::snprintf(name, sizeof name, code < 0x80 ? "%c" : "%04X", code);
    c.text(label, {float(x + 3), float(y + 3)}, 7, name, {110, 110, 110});
    const auto glyph = ink::handwritingFontGlyph(index, code);
    const ink::GlyphClass* gc = library.find(code);
    // The traced cell needs the font's glyph and the drawn one the library's class. Without either
    // the pair stays framed but empty, so later classes keep their places.
    if (!glyph || gc == nullptr) {
      c.text(label, {float(x + 20), float(y + 24)}, 8, "none", {200, 0, 0});
      continue;
    }
    drawStrokes(c, fit(glyph->strokes, x, y, 1.3f), label);
    // Depends on the class and not on the font, so a class is seeded alike on the sheets of all
    // fonts of a split and they can be compared.
    const uint64_t s = ink::sampleSeed(seed, code);
    ink::Writer writer = ink::drawWriter(validation ? ink::Style::FontValidation : ink::Style::FontTrain, s);
    // Replaces the font the writer came with, so that the sample belongs to this sheet's font; it
    // must be set before sampling.
    writer.font = static_cast<int16_t>(index);
    // 260 plays the part of 1.3 above, in ink units instead of glyph units.
    drawStrokes(c, fit(pointsOf(library.sample(*gc, writer, {100.0f, 100.0f, 200.0f}, ink::mix64(s))), x + kCell, y, 260.0f), label);
  }
  return compact ? c.writeCompactPng(path) : c.writePng(path);
}

// Coverage of one font by kind of class, and the glyphs with the most strokes.
void coverageRow(int index) {
  const ink::HandwritingFont& font = ink::handwritingFonts()[static_cast<size_t>(index)];
  std::string error;
  const ink::FontStrokes* f = ink::handwritingFontStrokes(index, &error);
  if (f == nullptr) {
    std::printf("| %s | %s | not read: %s |\n", font.name, splitName(font.split), error.c_str());
    return;
  }
  int digits = 0, lower = 0, upper = 0, signs = 0, greek = 0;
  size_t strokes = 0, most = 0;
  for (const auto& [code, g] : f->glyphs) {
    // The order matters: signs takes whatever below 0x80 is no digit or letter, and everything
    // from 0x80 up counts as Greek.
    if (code >= '0' && code <= '9') ++digits;
    else if (code >= 'a' && code <= 'z') ++lower;
    else if (code >= 'A' && code <= 'Z') ++upper;
    else if (code < 0x80) ++signs;
    else ++greek;
    strokes += g.strokes.size();
    most = std::max(most, g.strokes.size());
  }
  std::printf("| %s | %s | %s | %d/10 | %d/26 | %d/26 | %d/32 | %d/49 | %.2f | %zu |\n", font.name,
              splitName(font.split), font.package, digits, lower, upper, signs, greek,
              static_cast<double>(strokes) / static_cast<double>(std::max<size_t>(1, f->glyphs.size())), most);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output directory> [seed] [--font NAME] [--compact] [--table-only]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  uint64_t seed = 1;
  std::string only;
  bool compact = false, tableOnly = false;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--font" && i + 1 < argc) only = argv[++i];
    else if (a == "--compact") compact = true;
    else if (a == "--table-only") tableOnly = true;
    else if (a == "--cell" && i + 1 < argc) kCell = std::max(40, std::atoi(argv[++i]));
    else seed = std::strtoull(a.c_str(), nullptr, 10);
  }
  std::string error;
  auto library = ink::GlyphLibrary::load(ink::defaultFontPaths(), &error);
  const auto label = ink::readJhf(ink::defaultHersheyDir() + "/futural.jhf");
  if (!library || !label) {
    std::fprintf(stderr, "%s\n", library ? "cannot read futural.jhf" : error.c_str());
    return 1;
  }
  std::filesystem::create_directories(dir);
  // The ten columns must match the row printed by coverageRow.
  std::printf("| font | split | package | digits | a-z | A-Z | ASCII signs | Greek | strokes a glyph | most |\n|---|---|---|---|---|---|---|---|---|---|\n");
  int failed = 0;
  for (int i = 0; i < static_cast<int>(ink::handwritingFonts().size()); ++i) {
    const ink::HandwritingFont& font = ink::handwritingFonts()[static_cast<size_t>(i)];
    if (!only.empty() && only != font.name) continue;
    coverageRow(i);
    if (tableOnly || ink::handwritingFontStrokes(i) == nullptr) {
      // A font that cannot be read counts as a failure with --table-only too; its row has already
      // given the reason.
      failed += ink::handwritingFontStrokes(i) == nullptr;
      continue;
    }
    if (!drawSheet(*library, i, dir + "/" + font.name + ".png", seed, compact, *label)) {
      std::fprintf(stderr, "cannot write %s/%s.png\n", dir.c_str(), font.name);
      ++failed;
    }
  }
  // One failed font does not stop the others; it only shows in the status.
  return failed == 0 ? 0 : 1;
}
