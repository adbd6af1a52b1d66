/* Stroke thresholds and candidate filters of the single-character engine: each filter measures the
 * character once (box, first and last point, strokes) and regroups the candidate list with the
 * constant code lists below. Nothing here allocates; lists are regrouped in place. */
#include "charengine/mhw_filters.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

uint16_t g_WTWritingArea[4];
uint16_t g_WTDotSize;
uint16_t g_WTDeltaValue;
uint16_t g_WTShortStrokeLen;
uint16_t g_WTLongStrokeLen;
int16_t g_nFullScreenTag;

namespace {

// Codes that are not plain ASCII characters. 8, 13 and 30 are pen gestures, 32 the space.
constexpr uint16_t kGestureBack = 8;
constexpr uint16_t kGestureReturn = 13;
constexpr uint16_t kGesture30 = 30;
constexpr uint16_t kSpace = 32;
constexpr uint16_t kQuote = 0x22;
constexpr uint16_t kGrave = 0x60;
constexpr uint16_t kPlusMinus = 0xB1;
constexpr uint16_t kMiddleDot = 0xB7;
constexpr uint16_t kTimes = 0xD7;
constexpr uint16_t kDivide = 0xF7;
constexpr uint16_t kAcute = 0x2CA;
constexpr uint16_t kLeftSingleQuote = 0x2018;
constexpr uint16_t kLeftDoubleQuote = 0x201C;
constexpr uint16_t kRightDoubleQuote = 0x201D;
constexpr uint16_t kEllipsis = 0x2026;
constexpr uint16_t kEuro = 0x20AC;
constexpr uint16_t kIdeographicComma = 0x3001;
constexpr uint16_t kIdeographicStop = 0x3002;
constexpr uint16_t kLeftAngle = 0x3008;
constexpr uint16_t kRightAngle = 0x3009;
constexpr uint16_t kLeftDoubleAngle = 0x300A;
constexpr uint16_t kRightDoubleAngle = 0x300B;
constexpr uint16_t kFullwidthPound = 0xFFE1;
constexpr uint16_t kFullwidthYen = 0xFFE5;
// Look-alike pairs told apart by where the last point ends.
constexpr uint16_t kCjkGan = 0x5E72;
constexpr uint16_t kCjkYu = 0x4E8E;
constexpr uint16_t kCjkDing = 0x4E01;

constexpr uint16_t kListEnd = 0xFFFF;

// clang-format off
// Code lists, 0-terminated, in the order they are given (order does not matter to the regrouping,
// which keeps the candidates' own order; some lists repeat a code).
constexpr uint16_t kFlat[] = {'-', '_', kEllipsis, '~', kGestureBack, 0};
constexpr uint16_t kTall[] = {'(', ')', '|', '{', '}', '!', ':', ']', '[', 0};
constexpr uint16_t kDots[] = {kIdeographicStop, kIdeographicComma, kQuote, ':', '\'',
                              kEllipsis, kMiddleDot, '.', kGrave, 0};
constexpr uint16_t kUpright[] = {'(', ')', '/', '\\', '|', '{', '}', '!', '$', ']', '[', kGesture30,
                                 kTimes, kFullwidthPound, kEuro, kDivide, kPlusMinus, 0};
constexpr uint16_t kOneStroke[] = {',', kIdeographicStop, kIdeographicComma, '\'', '(', kLeftAngle,
                                   kMiddleDot, kRightAngle, ')', '-', '.', '/', '>', '_', '<', '@', '&',
                                   '~', kGrave, '\\', '|', '^', '{', '}', kAcute, ']', '[',
                                   kGestureReturn, kGesture30, kSpace, kGestureBack, 0};
constexpr uint16_t kTwoStroke[] = {'?', '!', kQuote, ':', ';', kLeftDoubleAngle, kRightDoubleAngle, '=',
                                   '$', ']', '[', '+', kTimes, kFullwidthPound, '&', '@', '^', '{', '}',
                                   kEllipsis, '*', kDivide, kPlusMinus, kEuro, '%', '$', '@',
                                   kFullwidthYen, '#', '*', '%', 0};
constexpr uint16_t kThreeStroke[] = {kEllipsis, '*', kDivide, kPlusMinus, kEuro, '%', '$', '@',
                                     kFullwidthYen, '#', '*', '%', 0};
constexpr uint16_t kFourStroke[] = {kFullwidthYen, '#', '*', '%', 0};
constexpr uint16_t kLow[] = {'_', kIdeographicComma, kIdeographicStop, kEllipsis, '.', ',', '_',
                            kEllipsis, 0};
constexpr uint16_t kHigh[] = {kGrave, kQuote, '\'', '^', '~', kEllipsis, kGrave, kLeftSingleQuote,
                              kLeftDoubleQuote, kRightDoubleQuote, kQuote, '\'', '^', '~', kEllipsis, 0};
constexpr uint16_t kCase[] = {'c', 'o', 's', 'u', 'v', 'w', 'x', 'z', 0};
constexpr uint16_t kRound[] = {'O', 'o', 'e', 'a', 'd', 0};
constexpr uint16_t kTallLetters[] = {'A', 'B', 'D', 'E', 'F', 'H', 'I', 'J', 'K', 'L', 'M', 'P', 'R', 'S',
                                     'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 'b', 'h', 'j', 'm', 'n', 'u', 'z',
                                     kGesture30, kSpace, 0};
constexpr uint16_t kLetters1[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'k', 'l', 'm', 'n', 'o', 'p',
                                  'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', 'A', 'B', 'C', 'D',
                                  'G', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U',
                                  'V', 'W', 'X', 'Y', 'Z', kGestureReturn, kGesture30, kSpace,
                                  kGestureBack, 0};
constexpr uint16_t kLetters2[] = {'B', 'D', 'G', 'K', 'M', 'N', 'P', 'Q', 'R', 'T', 'X', 'Y', 'Z', 'f',
                                  'i', 'j', 'k', 'p', 't', 'x', 'd', 'V', 'J', 'z', 'a', 'b', 'g', 'h',
                                  'n', 'u', 'y', 'q', 'A', 'E', 'F', 'G', 'H', 'I', 'K', 'k', 'Y', 'N',
                                  'B', 'R', 0};
constexpr uint16_t kLetters3[] = {'A', 'E', 'F', 'G', 'H', 'I', 'K', 'k', 'Y', 'N', 'B', 'R', 0};
constexpr uint16_t kPinyin[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n',
                                'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', 'A', 'B',
                                'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
                                'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '-', '/', 'V', '\\',
                                kMiddleDot, kGestureBack, kAcute, 0};

// Smaller lists the rules name inline.
constexpr uint16_t kSpaceOnly[] = {kSpace, 0};
constexpr uint16_t kColonOnly[] = {':', 0};
constexpr uint16_t kHyphenOnly[] = {'-', 0};
constexpr uint16_t kPeriods[] = {'.', kMiddleDot, 0};
constexpr uint16_t kLeftwardLines[] = {'/', kGestureBack, 0};
constexpr uint16_t kRightwardLines[] = {'\\', '-', '_', 0};
constexpr uint16_t kRisingLines[] = {kGestureBack, '-', '_', 0};
constexpr uint16_t kFallingLines[] = {'/', kGestureBack, '\\', '-', '_', 0};
constexpr uint16_t kBackOnly[] = {kGestureBack, 0};
constexpr uint16_t kBigSmallO[] = {'O', 'o', 0};
constexpr uint16_t kSmallO[] = {'o', 0};
constexpr uint16_t kLOrSix[] = {'l', '6', 0};
constexpr uint16_t kSmallL[] = {'l', 0};
constexpr uint16_t kSmallU[] = {'u', 0};
constexpr uint16_t kSmallI[] = {'i', 0};
constexpr uint16_t kSmallT[] = {'t', 0};
constexpr uint16_t kEightZero[] = {'8', '0', 0};
constexpr uint16_t kZeroEight[] = {'0', '8', 0};
constexpr uint16_t kFourFiveSeven[] = {'4', '5', '7', 0};
constexpr uint16_t kSevenSix[] = {'7', '6', 0};
constexpr uint16_t kSixSeven[] = {'6', '7', 0};
constexpr uint16_t kOne[] = {'1', 0};
constexpr uint16_t kCalcOneStrokeUnlikely[] = {'=', kDivide, 0};
constexpr uint16_t kCalcTwoStroke[] = {'=', 'X', kTimes, '+', '8', kPlusMinus, kDivide, '*', '4', '5', 0};
constexpr uint16_t kCalcManyStroke[] = {kPlusMinus, kDivide, '*', '4', '5', 0};
constexpr uint16_t kCalcKept[] = {'+', '-', '=', kPlusMinus, kGestureBack, '(', ')', '.', 0};
constexpr uint16_t kCalcTimes[] = {kTimes, 'X', '*', 0};
constexpr uint16_t kCalcDivide[] = {kDivide, '/', 0};
constexpr uint16_t kBackReturn[] = {kGestureBack, kGestureReturn, 0};
// clang-format on

bool inList(const uint16_t* list, uint16_t code) {
  for (; *list != 0; ++list)
    if (*list == code) return true;
  return false;
}

// The codes in use among the first n: a short list ends at 0 or 0xFFFF.
int usedLength(const uint16_t* codes, int n) {
  int used = 0;
  while (used < n && codes[used] != 0 && codes[used] != kListEnd) ++used;
  return used;
}

// Stable regrouping: the codes matching pred move to the front, both groups keep their order.
// Returns the size of the front group. Quadratic, but lists hold a few dozen codes and nothing may
// allocate.
template <class Pred>
int regroupFront(uint16_t* codes, int count, Pred pred) {
  int front = 0;
  for (int i = 0; i < count; ++i) {
    if (!pred(codes[i])) continue;
    const uint16_t code = codes[i];
    std::copy_backward(codes + front, codes + i, codes + i + 1);
    codes[front++] = code;
  }
  return front;
}

void promote(uint16_t* codes, int n, const uint16_t* list) { MakeArrange(n, codes, list, 0); }
void demote(uint16_t* codes, int n, const uint16_t* list) { MakeArrange(n, codes, list, 1); }

int indexOf(const uint16_t* codes, int n, uint16_t code) {
  for (int i = 0; i < n; ++i)
    if (codes[i] == code) return i;
  return -1;
}

// Puts code first: moved there when present, otherwise inserted, pushing the last place out.
void forceFirst(uint16_t* codes, int n, uint16_t code) {
  if (n <= 0) return;
  int at = indexOf(codes, n, code);
  if (at < 0) at = n - 1;
  std::copy_backward(codes, codes + at, codes + at + 1);
  codes[0] = code;
}

// Removes place i; the places behind move up and the last place becomes 0xFFFF.
void removeAt(uint16_t* codes, int n, int i) {
  std::copy(codes + i + 1, codes + n, codes + i);
  codes[n - 1] = kListEnd;
}

bool isCharEnd(const MHW_CHAR_POINT& p) { return p.x == MHW_CHAR_MARK && p.y == MHW_CHAR_END_Y; }
bool isMarker(const MHW_CHAR_POINT& p) { return p.x == MHW_CHAR_MARK; }

struct Point {
  int x;
  int y;
};

// Points, box and end points of a run of ink.
struct Shape {
  int points = 0;
  Point first{0, 0};
  Point last{0, 0};
  int minX = 10000, minY = 10000, maxX = 0, maxY = 0;

  void add(const MHW_CHAR_POINT& p) {
    const Point q{p.x, p.y};
    if (points++ == 0) first = q;
    last = q;
    minX = std::min(minX, q.x);
    minY = std::min(minY, q.y);
    maxX = std::max(maxX, q.x);
    maxY = std::max(maxY, q.y);
  }
  int width() const { return points > 0 ? maxX - minX : 0; }
  int height() const { return points > 0 ? maxY - minY : 0; }
  int travelX() const { return last.x - first.x; }
  int travelY() const { return last.y - first.y; }
};

// Walks the strokes of a character as [begin, end) ranges of points, stopping at the character end
// or after `pairs` pairs, whichever comes first, so a bad pair count never reads past it.
class StrokeWalker {
 public:
  StrokeWalker(const MHW_CHAR_POINT* data, int pairs) : data_(data), limit_(data ? pairs : 0) {}

  bool next(int& begin, int& end) {
    while (pos_ < limit_ && isMarker(data_[pos_]) && !isCharEnd(data_[pos_])) ++pos_;
    if (pos_ >= limit_ || isCharEnd(data_[pos_])) return false;
    begin = pos_;
    while (pos_ < limit_ && !isMarker(data_[pos_])) ++pos_;
    end = pos_;
    return true;
  }

 private:
  const MHW_CHAR_POINT* data_;
  int limit_;
  int pos_ = 0;
};

Shape shapeOf(const MHW_CHAR_POINT* data, int begin, int end) {
  Shape s;
  for (int i = begin; i < end; ++i) s.add(data[i]);
  return s;
}

Shape inkShape(const MHW_CHAR_POINT* data, int pairs) {
  Shape s;
  StrokeWalker walker(data, pairs);
  for (int b, e; walker.next(b, e);)
    for (int i = b; i < e; ++i) s.add(data[i]);
  return s;
}

// Shape of stroke k (counting from 0); empty when there is no such stroke.
Shape strokeShape(const MHW_CHAR_POINT* data, int pairs, int k) {
  StrokeWalker walker(data, pairs);
  for (int b, e, i = 0; walker.next(b, e); ++i)
    if (i == k) return shapeOf(data, b, e);
  return Shape();
}

int strokeLength(const Shape& s) { return std::max(std::abs(s.travelX()) + 1, std::abs(s.travelY()) + 1); }

bool isDot(const Shape& s, int limit) {
  return s.points > 0 && std::abs(s.travelX()) <= limit && std::abs(s.travelY()) <= limit &&
         s.width() < limit && s.height() < limit;
}

// A line drawn across its box: it travels over most of the width and barely moves vertically. A
// perfectly level line (height 0) is the flattest of all, though "below a quarter of 0" is never true.
bool isFlatLine(const Shape& s) {
  return 4 * std::abs(s.travelX()) > 3 * s.width() &&
         (4 * std::abs(s.travelY()) < s.height() || s.height() == 0);
}

// The box as minimum x, minimum y, maximum x, maximum y (also two corners: rect and rect + 2).
void storeBox(int16_t rect[4], const Shape& s) {
  rect[0] = static_cast<int16_t>(s.minX);
  rect[1] = static_cast<int16_t>(s.minY);
  rect[2] = static_cast<int16_t>(s.maxX);
  rect[3] = static_cast<int16_t>(s.maxY);
}

// IsNotEqualYWay over the ink's own box.
bool unevenRows(const MHW_CHAR_POINT* data, int pairs, const Shape& ink) {
  if (ink.points == 0) return false;
  int16_t box[4];
  storeBox(box, ink);
  return IsNotEqualYWay(data, pairs, box, box + 2) != 0;
}

// Everything a filter looks at, measured once.
struct Character {
  Shape ink;
  int strokes;
  int maxStrokeLen;
};

Character measure(const MHW_CHAR_POINT* data, int pairs) {
  return Character{inkShape(data, pairs), GetStrokeNum(data, pairs), GetMaxStrokeLen(data, pairs)};
}

int writePosition(const Shape& ink) {
  if (ink.points == 0) return 3;  // no ink is neither high nor low
  const int top = g_WTWritingArea[1];
  const int bottom = g_WTWritingArea[3];
  const bool full = g_nFullScreenTag != 0;
  const int third = 2 * (ink.maxY - ink.minY) / 3;
  const int highLine = full ? top + 35 : top + (bottom - top) / 3;
  if (ink.minY + third < highLine) return 1;
  const int lowLine = full ? bottom - 35 : top + 2 * (bottom - top) / 3;
  return lowLine >= ink.maxY - third ? 3 : 2;
}

// A dot stroke whose centre lies above the top of every other stroke, as the dot of an "i" does.
bool hasTopDot(const MHW_CHAR_POINT* data, int pairs, int strokes, int limit) {
  if (strokes < 2) return false;
  for (int k = 0; k < strokes; ++k) {
    const Shape dot = strokeShape(data, pairs, k);
    if (!isDot(dot, limit)) continue;
    int othersTop = INT_MAX;
    for (int j = 0; j < strokes; ++j)
      if (j != k) othersTop = std::min(othersTop, strokeShape(data, pairs, j).minY);
    if (dot.minY + dot.maxY < 2 * othersTop) return true;
  }
  return false;
}

// How near the end of the ink comes back to its start: the smallest squared distance from the last
// point to a point of the first half of the ink (an "o" may overshoot its own first point).
int nearestReturnSquared(const MHW_CHAR_POINT* data, int pairs, const Shape& ink) {
  int best = INT_MAX;
  int seen = 0;
  StrokeWalker walker(data, pairs);
  for (int b, e; walker.next(b, e);)
    for (int i = b; i < e && 2 * seen < ink.points; ++i, ++seen) {
      const int dx = data[i].x - ink.last.x;
      const int dy = data[i].y - ink.last.y;
      best = std::min(best, dx * dx + dy * dy);
    }
  return best;
}

// Puts `preferred` before `other` when both are listed and it stands behind.
void preferOver(uint16_t* codes, int n, uint16_t preferred, uint16_t other) {
  const int p = indexOf(codes, n, preferred);
  const int o = indexOf(codes, n, other);
  if (p >= 0 && o >= 0 && p > o) std::swap(codes[p], codes[o]);
}

// Turns the first `from` into `to` and drops a second `to`, so the list names each code once.
void fold(uint16_t* codes, int n, uint16_t from, uint16_t to) {
  const int at = indexOf(codes, n, from);
  if (at < 0) return;
  codes[at] = to;
  const int first = indexOf(codes, n, to);
  const int second = indexOf(codes + first + 1, n - first - 1, to);
  if (second >= 0) removeAt(codes, n, first + 1 + second);
}

}  // namespace

MHW_STROKE_THRESHOLDS MhwStrokeThresholds(uint16_t top, uint16_t bottom) {
  const int h = bottom > top ? bottom - top : 0;
  MHW_STROKE_THRESHOLDS t;
  t.dotSize = static_cast<uint16_t>(std::clamp(h / 20, 5, 9));
  t.deltaValue = static_cast<uint16_t>(std::min(3 * h / 100, 5));
  t.shortStrokeLen = static_cast<uint16_t>(std::min(h / 10, 18));
  t.longStrokeLen = static_cast<uint16_t>(std::min(h / 4, 45));
  return t;
}

uint16_t WTSetGlobal(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom) {
  g_WTWritingArea[0] = left;
  g_WTWritingArea[1] = top;
  g_WTWritingArea[2] = right;
  g_WTWritingArea[3] = bottom;
  const MHW_STROKE_THRESHOLDS t = MhwStrokeThresholds(top, bottom);
  g_WTDotSize = t.dotSize;
  g_WTDeltaValue = t.deltaValue;
  g_WTShortStrokeLen = t.shortStrokeLen;
  g_WTLongStrokeLen = t.longStrokeLen;
  return 0;
}

uint16_t WTSetFullScreen(int16_t flag, MHW_GLOBAL_PARAMETER_SET* /*area*/) {
  g_nFullScreenTag = flag;
  return 0;
}

int MakeArrange(int n, uint16_t* codes, const uint16_t* list, int mode) {
  if (!codes || !list || n <= 0) return std::max(n, 0);
  // A demoted code must stay inside the list: stopping at 0xFFFF as well as 0 keeps it in front of
  // the end marker rather than behind it, where callers would no longer see it.
  const int used = usedLength(codes, n);
  if (mode == 0) {
    regroupFront(codes, used, [list](uint16_t c) { return inList(list, c); });
    return n;
  }
  return regroupFront(codes, used, [list](uint16_t c) { return !inList(list, c); });
}

void AbcMakeArrange(int n, uint16_t* codes, const uint16_t* list, int mode) {
  if (!codes || !list || n <= 0) return;
  const int used = usedLength(codes, n);
  for (int i = 0; i < used; ++i) {
    if (!inList(list, codes[i])) continue;
    const int upper = indexOf(codes, used, static_cast<uint16_t>(codes[i] - 32));
    if (upper < 0) continue;
    if ((mode == 0 && i > upper) || (mode != 0 && i < upper)) std::swap(codes[i], codes[upper]);
  }
}

int SelectCandidate(const uint16_t* scores, float factor, int n) {
  if (!scores || n <= 1) return 1;
  const double limit = static_cast<double>(factor) * scores[0];
  int count = 1;
  while (count < n && scores[count] <= limit) ++count;
  return count;
}

void GetInkAreaRect(int16_t rect[4], const MHW_CHAR_POINT* data) { storeBox(rect, inkShape(data, INT_MAX)); }

void GetStrokeRect(int16_t rect[4], const MHW_CHAR_POINT* data, int k) {
  storeBox(rect, strokeShape(data, INT_MAX, k));
}

int GetStrokeNum(const MHW_CHAR_POINT* data, int pairs) {
  int ends = 0;
  for (int i = 0; data && i < pairs && !isCharEnd(data[i]); ++i)
    if (isMarker(data[i])) ++ends;
  return ends;
}

int GetMaxStrokeLen(const MHW_CHAR_POINT* data, int pairs) {
  int longest = 0;
  StrokeWalker walker(data, pairs);
  for (int b, e; walker.next(b, e);) longest = std::max(longest, strokeLength(shapeOf(data, b, e)));
  return longest;
}

int IsDotStroke(const MHW_CHAR_POINT* data, int pairs, int limit) {
  return isDot(inkShape(data, pairs), limit) ? 1 : 0;
}

uint32_t GetStroDelta(const MHW_CHAR_POINT* data, int pairs) {
  const Shape s = inkShape(data, pairs);
  if (s.points == 0) return 0;
  return static_cast<uint16_t>(s.travelX()) | static_cast<uint32_t>(static_cast<uint16_t>(s.travelY())) << 16;
}

int IsNotEqualYWay(const MHW_CHAR_POINT* data, int pairs, const int16_t minCorner[2],
                   const int16_t maxCorner[2]) {
  if (!data || !minCorner || !maxCorner) return 0;
  const int top = minCorner[1];
  const int bottom = maxCorner[1];
  const int height = bottom - top;
  long long upper = 0;
  long long lower = 0;
  StrokeWalker walker(data, pairs);
  for (int b, e; walker.next(b, e);) {
    for (int i = b + 1; i < e; ++i) {
      const int dx = std::abs(data[i].x - data[i - 1].x);
      const int dy = std::abs(data[i].y - data[i - 1].y);
      // Flat segments weigh more: they put much ink on few rows.
      const int weight = dy > dx ? 8 : 8 * (dx + 1) / (dy + 1);
      const int from = std::max(std::min<int>(data[i].y, data[i - 1].y), top);
      const int to = std::min(std::max<int>(data[i].y, data[i - 1].y), bottom);
      for (int row = from; row <= to; ++row) {
        if (4 * (row - top) < height)
          upper += weight;
        else if (4 * (bottom - row) < height)
          lower += weight;
      }
    }
  }
  return std::llabs(upper - lower) > 87 ? 1 : 0;
}

void GetStrokeInfo(uint32_t out[3], const MHW_CHAR_POINT* data, int pairs) {
  const Shape ink = inkShape(data, pairs);
  const uint32_t uneven = unevenRows(data, pairs, ink) ? 1 : 0;
  out[0] = static_cast<uint32_t>(GetStrokeNum(data, pairs) & 0xFFFF) | uneven << 16;
  out[1] = static_cast<uint32_t>(ink.width()) | static_cast<uint32_t>(ink.height()) << 16;
  out[2] = GetStroDelta(data, pairs);
}

int SymbolWritePosition(const MHW_CHAR_POINT* data) { return writePosition(inkShape(data, INT_MAX)); }

void SymbolFilteringResult(const MHW_CHAR_POINT* data, int pairs, uint16_t* codes, int n) {
  if (!codes || n <= 0) return;
  const Character ch = measure(data, pairs);
  if (ch.ink.points == 0) return;
  const int w = ch.ink.width();
  const int h = ch.ink.height();

  if (codes[0] == ',' && isFlatLine(ch.ink)) promote(codes, n, kSpaceOnly);
  demote(codes, n, h > w ? kFlat : kTall);
  if (ch.maxStrokeLen < g_WTShortStrokeLen) promote(codes, n, kDots);
  demote(codes, n, ch.maxStrokeLen > g_WTLongStrokeLen ? kDots : kUpright);

  static const uint16_t* const kByStrokes[] = {kOneStroke, kTwoStroke, kThreeStroke, kFourStroke};
  if (ch.strokes >= 1 && ch.strokes <= 4) promote(codes, n, kByStrokes[ch.strokes - 1]);

  switch (writePosition(ch.ink)) {
    case 1:
      demote(codes, n, kLow);
      break;
    case 2:
      demote(codes, n, kHigh);
      break;
    default:
      if (codes[0] == '_') promote(codes, n, kHyphenOnly);
      break;
  }

  // A colon has two small marks; one tall thin stroke beside a much smaller one is something else.
  if (ch.strokes == 2 && codes[0] == ':') {
    const Shape s0 = strokeShape(data, pairs, 0);
    const Shape s1 = strokeShape(data, pairs, 1);
    const int h0 = s0.height(), w0 = s0.width(), h1 = s1.height(), w1 = s1.width();
    if ((h0 / (w0 + 1) > 2 && h0 / (h1 + 1) > 3) || (h1 / (w1 + 1) >= 3 && h1 / (h0 + 1) >= 4))
      demote(codes, n, kColonOnly);
  }
}

void SymbolCharProc(uint16_t* codes, int n, const MHW_CHAR_POINT* data, int pairs, int /*count*/) {
  if (!codes || n <= 0) return;
  const Character ch = measure(data, pairs);
  if (ch.ink.points == 0) return;
  if (isDot(ch.ink, g_WTDotSize)) {
    const int top = g_WTWritingArea[1];
    const int lowerThird = top + 2 * (g_WTWritingArea[3] - top) / 3;
    forceFirst(codes, n, ch.ink.first.y > lowerThird ? '.' : kMiddleDot);
  } else {
    demote(codes, n, kPeriods);
  }
  if (pairs == 5 && ch.strokes == 2 && ch.ink.points == 2) forceFirst(codes, n, ':');
  SymbolFilteringResult(data, pairs, codes, n);
  AcrossCharProc(codes, n, data, pairs);
}

void AcrossCharProc(uint16_t* codes, int n, const MHW_CHAR_POINT* data, int pairs) {
  if (!codes || n <= 0) return;
  const Shape ink = inkShape(data, pairs);
  if (ink.points == 0) return;
  const bool leftward = ink.last.x < ink.first.x;
  const bool upward = ink.last.y < ink.first.y;
  const uint16_t c = codes[0];
  if (c == '\\' || c == '_' || c == '-' || c == '/' || c == kGestureBack) {
    promote(codes, n, leftward ? kLeftwardLines : kRightwardLines);
    promote(codes, n, upward ? kRisingLines : kFallingLines);
  }
  if ((codes[0] == 'e' || codes[0] == ',') && leftward && upward) promote(codes, n, kBackOnly);
}

void AbcCharProc(uint16_t* codes, int n, const MHW_CHAR_POINT* data, int pairs) {
  if (!codes || n <= 0) return;
  const Character ch = measure(data, pairs);
  if (ch.ink.points == 0) return;
  const uint16_t c = codes[0];
  if (ch.strokes == 1 && (c == 'n' || c == 'A' || c == ',') && isFlatLine(ch.ink))
    promote(codes, n, kSpaceOnly);

  // Lower-case letters are short against the writing area, capitals tall: 0.4 and 0.66 of its
  // height, rounded.
  const int areaHeight = g_WTWritingArea[3] - g_WTWritingArea[1];
  const int smallLimit = (4 * areaHeight + 5) / 10;
  const int capitalLimit = (66 * areaHeight + 50) / 100;
  if (ch.ink.height() < smallLimit)
    AbcMakeArrange(n, codes, kCase, 0);
  else if (ch.ink.height() > capitalLimit)
    AbcMakeArrange(n, codes, kCase, 1);

  const int shortLen = g_WTShortStrokeLen;
  if (ch.maxStrokeLen < shortLen)
    promote(codes, n, kRound);
  else if (ch.maxStrokeLen > shortLen)
    demote(codes, n, kBigSmallO);
  if (2 * ch.maxStrokeLen <= 3 * shortLen) demote(codes, n, kTallLetters);

  static const uint16_t* const kByStrokes[] = {kLetters1, kLetters2, kLetters3};
  if (ch.strokes >= 1 && ch.strokes <= 3) promote(codes, n, kByStrokes[ch.strokes - 1]);

  ConfuseAbcProc(codes, n, data, pairs);
}

void ConfuseAbcProc(uint16_t* codes, int n, const MHW_CHAR_POINT* data, int pairs) {
  if (!codes || n <= 0) return;
  const Character ch = measure(data, pairs);
  if (ch.ink.points == 0) return;
  const int shortLen = g_WTShortStrokeLen;
  const int drop = ch.ink.travelY();  // positive: the last point lies below the first
  const int w = ch.ink.width();
  const int h = ch.ink.height();

  if (codes[0] == 'c' && 9 * nearestReturnSquared(data, pairs, ch.ink) < shortLen * shortLen)
    promote(codes, n, kSmallO);
  if (codes[0] == 't' && ch.strokes == 1) promote(codes, n, kLOrSix);
  if ((codes[0] == 'v' || codes[0] == 'V' || codes[0] == 'U') && drop > shortLen) promote(codes, n, kSmallL);
  if (codes[0] == 'w' && drop > shortLen) promote(codes, n, kSmallU);

  const bool topDot = hasTopDot(data, pairs, ch.strokes, g_WTDotSize + 5);
  if ((codes[0] == 'Z' || codes[0] == 'z' || codes[0] == 't') && topDot) promote(codes, n, kSmallI);
  if (codes[0] == 'i' && !topDot) promote(codes, n, kSmallT);

  // A narrow "C" that starts in the top quarter of its box is a bent "l".
  const bool startsAtTop = 4 * (ch.ink.first.y - ch.ink.minY) < h;
  if ((codes[0] == 'e' && h > 4 * w) || ((codes[0] == 'C' || codes[0] == 'c') && h > 3 * w && startsAtTop))
    promote(codes, n, kSmallL);
}

void NumberCharProc(uint16_t* codes, int n, const MHW_CHAR_POINT* data, int pairs) {
  if (!codes || n <= 0) return;
  const Character ch = measure(data, pairs);
  if (ch.ink.points == 0) return;
  if (ch.maxStrokeLen < g_WTShortStrokeLen)
    promote(codes, n, kEightZero);
  else if (ch.maxStrokeLen > g_WTLongStrokeLen)
    demote(codes, n, kEightZero);
  if (ch.strokes > 1) promote(codes, n, kFourFiveSeven);
  if (codes[0] == '1' && unevenRows(data, pairs, ch.ink)) promote(codes, n, kSevenSix);
}

int CalFilteringResult(const MHW_CHAR_POINT* data, int pairs, uint16_t* codes, int n) {
  if (!codes || n <= 0) return 0;
  const Shape ink = inkShape(data, pairs);
  if (ink.points > 0 && ink.width() < g_WTDotSize && ink.height() < g_WTDotSize) {
    forceFirst(codes, n, '.');
  } else {
    uint32_t info[3];
    GetStrokeInfo(info, data, pairs);
    ReSortOrder(codes, n, info);
  }
  const int kept = PreCalCandRlt(codes, std::min(n, 5));
  std::fill(codes + kept, codes + n, kListEnd);
  return kept;
}

void ReSortOrder(uint16_t* codes, int n, const uint32_t strokeInfo[3]) {
  if (!codes || !strokeInfo || n <= 0) return;
  const int strokes = static_cast<int>(strokeInfo[0] & 0xFFFF);
  const bool uneven = ((strokeInfo[0] >> 16) & 0xFF) != 0;
  const int w = static_cast<int>(strokeInfo[1] & 0xFFFF);
  const int h = static_cast<int>(strokeInfo[1] >> 16);
  const int dx = static_cast<int16_t>(strokeInfo[2] & 0xFFFF);
  const int dy = static_cast<int16_t>(strokeInfo[2] >> 16);

  // A flat stroke drawn right to left is the erase gesture and nothing else.
  if (2 * h < w && dx <= -11) {
    forceFirst(codes, n, kGestureBack);
    return;
  }
  if (strokes == 1)
    demote(codes, n, kCalcOneStrokeUnlikely);
  else if (strokes == 2)
    promote(codes, n, kCalcTwoStroke);
  else if (strokes > 2)
    promote(codes, n, kCalcManyStroke);

  // "0" and "8" end where they started.
  const int ax = std::abs(dx);
  const int ay = std::abs(dy);
  const int openLimit = std::max(55, w / 2);
  if (ax > openLimit || ay > openLimit)
    demote(codes, n, kZeroEight);
  else if (ax < std::min(30, w / 4) && ay < std::min(30, h / 4))
    promote(codes, n, kZeroEight);

  if (codes[0] == '1' && uneven) promote(codes, n, kSixSeven);
  if (codes[0] == '/' && 2 * h > 5 * w) promote(codes, n, kOne);
}

int PreCalCandRlt(uint16_t* codes, int n) {
  if (!codes || n <= 0) return 0;
  int kept = 0;
  bool haveTimes = false;
  bool haveDivide = false;
  for (int i = 0; i < n; ++i) {
    const uint16_t c = codes[i];
    uint16_t out = 0;
    if ((c >= '0' && c <= '9') || inList(kCalcKept, c)) {
      out = c;
    } else if (inList(kCalcTimes, c)) {
      if (!haveTimes) out = '*';
      haveTimes = true;
    } else if (inList(kCalcDivide, c)) {
      if (!haveDivide) out = '/';
      haveDivide = true;
    }
    if (out != 0) codes[kept++] = out;
  }
  std::fill(codes + kept, codes + n, kListEnd);
  return kept;
}

void PinyinFilteringResult(const MHW_CHAR_POINT* /*data*/, int /*pairs*/, uint16_t* codes, int n) {
  if (!codes || n <= 0) return;
  fold(codes, n, kAcute, '/');
  fold(codes, n, '.', kMiddleDot);
  promote(codes, n, kPinyin);
}

void ReorderResByT9Lib(uint16_t* codes, int n, const uint16_t* allowed, int m) {
  if (!codes || !allowed || n <= 0 || m <= 0) return;
  const auto isAllowed = [allowed, m](uint16_t c) { return indexOf(allowed, m, c) >= 0; };
  if (isAllowed(codes[0])) return;
  regroupFront(codes, usedLength(codes, n), isAllowed);
}

void PublicPostProc(uint16_t* codes, const MHW_CHAR_POINT* data, int pairs, int n) {
  if (!codes || n <= 0) return;
  const Shape ink = inkShape(data, pairs);
  if (ink.points == 0) return;
  const int rise = ink.maxY - ink.last.y;  // how far above the box's bottom the pen lifted
  if (rise > 2) {
    preferOver(codes, n, kCjkYu, kCjkGan);
    preferOver(codes, n, kCjkDing, 'T');
  } else if (rise == 0) {
    preferOver(codes, n, kCjkGan, kCjkYu);
    preferOver(codes, n, 'T', kCjkDing);
  }
}

void DistinguishEngCharwithBack(uint16_t* codes, const MHW_CHAR_POINT* data, int pairs, int n) {
  if (!codes || n <= 0 || GetStrokeNum(data, pairs) != 1) return;
  const Shape ink = inkShape(data, pairs);
  if (ink.points == 0 || ink.last.x >= ink.first.x) return;
  StrokeWalker walker(data, pairs);
  for (int b, e; walker.next(b, e);)
    for (int i = b + 1; i < e; ++i)
      if (data[i].x > data[i - 1].x) return;
  const uint16_t c = codes[0];
  if (2 * ink.height() < ink.width() || c == 'X' || c == 'x' || c == 'e') promote(codes, n, kBackReturn);
}
