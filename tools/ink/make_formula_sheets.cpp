// ink_formula_sheets <layout file> <directory> [style] [seed] [--count N] [--compact] [--no-librecad]:
// review sheets of
// handwritten formulas, 8 a sheet, each symbol's strokes in its own colour with its box around them,
// every stroke numbered by its writing order at its start, the LaTeX below. Made where the fonts
// are installed; not committed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "canvas.h"
#include "tools/ink/font_readers.h"
#include "tools/ink/formula_ink.h"

// Turns a file of laid-out formulas into numbered PNG sheets. Arguments, style and fonts are
// checked first, each failure ending the run before a sheet is begun. Each formula is then
// synthesized as ink, scaled into the next free cell of one shared canvas, and drawn as boxes,
// strokes, stroke numbers and caption. The running index picks the cell, varies the seed and
// decides when the canvas is written out and replaced by a blank one.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: ink_formula_sheets <layout file> <directory> [train|held-out|writer-train|writer-held-out] [seed]\n");
    return 2;
  }
  ink::Style style = ink::Style::HeldOut;
  if (argc > 3 && !ink::parseStyle(argv[3], &style)) {
    std::fprintf(stderr, "the style is train, held-out, writer-train, writer-held-out, font-train or font-validation\n");
    return 2;
  }
  std::string missing;
  if (!ink::styleReady(style, &missing)) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return 1;
  }
  // Base 0 lets the seed be decimal or, with 0x in front, hexadecimal; text that is no number
  // gives 0.
  const uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 0) : 1;
  long limit = -1;  // every formula of the file
  bool compact = false, noLibrecad = false;
  // Options are looked for from the sixth argument on, so the style and the seed have to be
  // spelled out before them. Words that match no option are passed over.
  for (int i = 5; i < argc; ++i) {
    if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) limit = std::atol(argv[++i]);
    if (std::strcmp(argv[i], "--compact") == 0) compact = true;
    if (std::strcmp(argv[i], "--no-librecad") == 0) noLibrecad = true;  // see ink_contact_sheets
  }
  std::ifstream in(argv[1]);
  std::string error;
  auto library = ink::GlyphLibrary::load(ink::defaultFontPaths(), &error);
  const auto label = ink::readJhf(ink::defaultHersheyDir() + "/futural.jhf");
  if (!in || !library || !label) {
    std::fprintf(stderr, "cannot read the layouts or the fonts: %s\n", error.c_str());
    return 1;
  }
  if (noLibrecad) library = library->withoutLibrecad();
  static const ink::Rgb palette[] = {{230, 25, 75},  {60, 160, 60},  {0, 110, 200}, {245, 130, 48}, {145, 30, 180},
                                     {0, 160, 160},  {200, 50, 200}, {120, 120, 0}, {128, 0, 0},    {0, 0, 128}};
  constexpr int kCellW = 900, kCellH = 170, kPerSheet = 10;
  std::error_code ignored;  // a directory that cannot be made shows as the first sheet failing to write
  std::filesystem::create_directories(argv[2], ignored);
  int index = 0, sheet = 0;
  bool written = true;
  ink::Canvas canvas(kCellW, kCellH * kPerSheet);
  auto flush = [&]() {
    char name[64];
    std::snprintf(name, sizeof name, "/formulas-%02d.png", ++sheet);
    // The write stands left of && so that it still runs after an earlier sheet has failed; written
    // stays false from the first failure on.
    written = (compact ? canvas.writeCompactPng(std::string(argv[2]) + name) : canvas.writePng(std::string(argv[2]) + name)) && written;
    canvas = ink::Canvas(kCellW, kCellH * kPerSheet);
  };
  for (const ink::LaidOutFormula& laidOut : ink::readLaidOutFormulas(in)) {
    if (limit >= 0 && index >= limit) break;
    const std::string& id = laidOut.id;
    const ink::GeneratedFormula& f = laidOut.formula;
    ink::FormulaInk drawn;
    // A formula that cannot be drawn takes no cell, does not count towards the limit and leaves
    // its seed to the next one, since index only moves on after drawing.
    if (!ink::drawFormula(*library, f.truth, laidOut.boxes, style, seed + static_cast<uint64_t>(index), &drawn)) continue;
    // The row within the sheet: index 13 gives row 3, so y0 = 510.
    const float y0 = static_cast<float>((index % kPerSheet) * kCellH);
    // Fit the formula into its cell, small ones enlarged up to twice.
    float left = 1e9f, top = 1e9f, right = 1, bottom = 1;
    for (const auto& b : drawn.symbolBoxes) {
      left = std::min(left, static_cast<float>(b.left));
      top = std::min(top, static_cast<float>(b.top));
      right = std::max(right, static_cast<float>(b.right));
      bottom = std::max(bottom, static_cast<float>(b.bottom));
    }
    // 880 by 126 units are left for ink. A formula 200 wide and 84 high gets min(2, 4.4, 1.5) =
    // 1.5. The + 1 keeps a box without width or height from dividing by zero.
    const float scale = std::min({2.0f, (kCellW - 20) / (right - left + 1), (kCellH - 44) / (bottom - top + 1)});
    auto at = [&](float x, float y) { return ink::Point{10 + (x - left) * scale, y0 + 14 + (y - top) * scale}; };
    canvas.line({0, y0}, {kCellW, y0}, {200, 200, 200});
    for (size_t k = 0; k < drawn.symbolBoxes.size(); ++k) {
      const ink::Rgb colour = palette[k % 10];
      // A third of the colour's distance from white: {230, 25, 75} becomes {247, 179, 195}, so the
      // box stays paler than the strokes drawn over it.
      const ink::Rgb faint{static_cast<uint8_t>(255 - (255 - colour.r) / 3), static_cast<uint8_t>(255 - (255 - colour.g) / 3),
                           static_cast<uint8_t>(255 - (255 - colour.b) / 3)};
      const auto& b = drawn.symbolBoxes[k];
      const ink::Point a = at(b.left, b.top), c = at(b.right, b.bottom);
      canvas.line(a, {c.x, a.y}, faint);
      canvas.line({c.x, a.y}, c, faint);
      canvas.line(c, {a.x, c.y}, faint);
      canvas.line({a.x, c.y}, a, faint);
    }
    for (size_t s = 0; s < drawn.strokes.size(); ++s) {
      const int symbol = drawn.strokeSymbol[s];
      const ink::Rgb colour = palette[symbol % 10];
      const auto& st = drawn.strokes[s];
      // The line loop below starts at the second point, so a stroke of one point would leave no
      // trace without this dot.
      if (st.size() == 1) canvas.dot(at(st[0].x, st[0].y), 2, colour);
      for (size_t i = 1; i < st.size(); ++i)
        canvas.line(at(st[i - 1].x, st[i - 1].y), at(st[i].x, st[i].y), colour, 2);
      canvas.text(*label, {at(st[0].x, st[0].y).x - 4, at(st[0].x, st[0].y).y - 10}, 6, std::to_string(s + 1),
                  {90, 90, 90});
    }
    canvas.text(*label, {10, y0 + kCellH - 22}, 10, id + "  " + f.templateName + "  " + f.truth.latex.substr(0, 110),
                {0, 0, 0});
    if (++index % kPerSheet == 0) flush();
  }
  // Writes the last, partly filled sheet: 23 formulas make two full sheets and one of three, while
  // 20 add no blank third.
  if (index % kPerSheet != 0) flush();
  std::printf("%d formulas on %d sheets\n", index, sheet);
  // A run that drew no formula counts as failed, as does one where a sheet could not be written.
  return written && index > 0 ? 0 : 1;
}
