// Test pages for the symbol finder: ink built from strokes, the eight symbol classes drawn by hand-made
// generators, lines of CJK-like characters made of strokes on a square grid, and small models for the
// classifier (constant ones that always answer one class, and one built from the drawn symbols).
#ifndef SYMBOL_TESTS_SUPPORT_SYMBOL_PAGES_H
#define SYMBOL_TESTS_SUPPORT_SYMBOL_PAGES_H

#include <cstdint>
#include <random>
#include <vector>

#include "symbol/model/symbol_model_data.h"

namespace symbol_pages {

struct Point {
  int x, y;
};
using Stroke = std::vector<Point>;

// Ink pairs: each stroke's points followed by (0xFFFF, 0), the last end being (0xFFFF, 0xFFFF).
std::vector<std::uint16_t> ink(const std::vector<Stroke>& strokes);
// One stroke as Java hands it in: its points, then (-1, -1).
std::vector<std::int16_t> javaStroke(const Stroke& stroke);

// Shapes in page units, each a list of strokes in writing order.
Stroke line(Point a, Point b);                       // points every 2 units
Stroke polyline(const std::vector<Point>& corners);  // the same through every corner
Stroke circle(Point centre, int radius, int startDegrees = -90);  // clockwise from the top, closed
std::vector<Stroke> burst(Point centre, int radius, int lines);  // lines through the centre, widening

// The classes in model order: asterisk, question mark, at, o, U+233E, white star, smiling face, heart.
enum SymbolClass { kAsterisk, kQuestion, kAt, kSmallO, kCircleJot, kStar, kSmile, kHeart, kClassCount };
std::uint16_t codeOf(SymbolClass c);
// Whether the finder reports the class, and under which code.
bool reported(SymbolClass c);
// One drawn symbol of the class in a box of about size x size at (x, y), varied by rng.
std::vector<Stroke> drawSymbol(SymbolClass c, int x, int y, int size, std::mt19937& rng);
// One CJK-like character: 3 to 9 strokes on a 4 x 4 grid of the cell, varied by rng.
std::vector<Stroke> drawCharacter(int x, int y, int size, std::mt19937& rng);

struct Expected {
  std::uint16_t code;
  int firstStroke, strokeCount;
};
struct Page {
  std::vector<Stroke> strokes;
  std::vector<Expected> symbols;  // the reported ones, in order
};
// Lines of characters with symbols drawn among them (none when symbols is false), in writing order.
Page makePage(std::uint32_t seed, int characters, bool symbols);

// A model whose every answer is the class c, found (its distance 0, verified).
symbol_model::SymbolModelData constantModel(SymbolClass c);
// A model built from drawn symbols: a random projection, 16 prototypes per class from drawn
// samples, and accepted distances from further samples; verification always passes.
symbol_model::SymbolModelData trainedModel();

}  // namespace symbol_pages

#endif  // SYMBOL_TESTS_SUPPORT_SYMBOL_PAGES_H
