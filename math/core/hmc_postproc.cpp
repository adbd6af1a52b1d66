// Candidate post-processing: the pass over all hypotheses, its measures, the candidate-list operations
// every rule uses, and the elimination rules that open the per-symbol pass.
#include "math/core/hmc_postproc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "math/core/hmc_symbol_codes.h"
#include "math/core/hmc_vocabulary.h"

namespace {

constexpr HMC_SYMBOL_CODE kComma = 0x2C, kColon = 0x3A, kBullet = 0x2219, kEllipsis = 0x2026,
                          kMidlineEllipsis = 0x22EF, kMinus = 0x2D, kLongLine = 0x23AF;

// Codes a single stroke cannot make: they need two strokes or more.
constexpr HMC_SYMBOL_CODE multiStrokeOnlyCodes[] = {
    0x21,   0x3A,   0xF7,   0x3F,   0x2260, 0x2264, 0x2265, 0x3B,   0x2225, 0x2243, 0x226A, 0x226B,
    0xB1,   0x222E, 0x2261, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x21D4, 0x21D5, 0x220B, 0x2209, 0x220C,
    0x2284, 0x2285, 0x2204, 0x2286, 0x2287, 0x2288, 0x2289, 0x224C, 0x2248, 0x2252};
static_assert(sizeof multiStrokeOnlyCodes / sizeof multiStrokeOnlyCodes[0] == 34, "34 codes");

// E12 strikes these for a small low stroke; the vertical bar counts as a bracket there.
constexpr HMC_SYMBOL_CODE kBrackets[] = {'(', ')', '[', ']', '{', '}', '|'};
// Diagonal and vertical arrows only: E15 leaves the horizontal arrows 0x2190 and 0x2192 in the
// list.
constexpr HMC_SYMBOL_CODE kArrows[] = {0x2196, 0x2197, 0x2198, 0x2199, 0x2191, 0x2193, 0x2195};
// The double-struck C, N, Q, R and Z. E16 tests the top code against this set and then deletes the
// whole set.
constexpr HMC_SYMBOL_CODE kNumberSets[] = {0x2102, 0x2115, 0x211A, 0x211D, 0x2124};

using hmc_vocab::hasCandidate;
using hmc_vocab::isLetter;
using hmc_vocab::isOperator;

// The stored count is clamped to 0..HMC_SEG_CANDIDATES, so loops bounded by it stay inside codes
// and scores even when the field is negative or too large.
int count(const HMC_SEG_SYMBOL& s) {
  return std::max(0, std::min<int>(s.candidateCount, HMC_SEG_CANDIDATES));
}


// Removes the candidate at rank k: later codes and scores move up, the freed code slot becomes 0.
void removeAt(HMC_SEG_SYMBOL* s, int k) {
  // Needs k below the count, hence at least one candidate. The new count is derived from the
  // clamped one, so an oversized stored value is corrected here too.
  const int n = count(*s);
  for (int i = k; i + 1 < n; ++i) {
    s->codes[i] = s->codes[i + 1];
    s->scores[i] = s->scores[i + 1];
  }
  s->candidateCount = static_cast<int16_t>(n - 1);
  s->codes[n - 1] = 0;
}

// Box edges are inclusive: left 10 and right 10 make a width of 1, and the all-zero box of a
// symbol without strokes measures 1 by 1.
int boxWidth(const HMC_RECT& b) { return b.right - b.left + 1; }
int boxHeight(const HMC_RECT& b) { return b.bottom - b.top + 1; }
int centreLine(const HMC_RECT& b) { return (b.top + b.bottom) >> 1; }

// Must hold before firstStroke or lastStroke is used as an index into the stroke array.
bool validStrokes(const HMC_SEG_SYMBOL& s) {
  return s.firstStroke >= 0 && s.lastStroke >= s.firstStroke && s.lastStroke < HMC_MAX_STROKES;
}

// The hypothesis-wide measures (step 1 of the pass); also rewrites the symbols' centres.
void measureHypothesisImpl(const HMC_INK_CONTEXT& c, HMC_SEG_HYPOTHESIS* hyp, HMC_HYPOTHESIS_MEASURES* m) {
  const int n = std::min<int>(hyp->symbolCount, HMC_MAX_SYMBOLS);
  int keys[HMC_MAX_SYMBOLS];
  for (int i = 0; i < n; ++i) {
    HMC_SEG_SYMBOL& s = hyp->symbols[i];
    // The box starts inside out, with left and top at the largest 16-bit value and right and
    // bottom at the smallest, so that the first stroke's edges replace all four.
    HMC_RECT box = {0x7FFF, static_cast<int16_t>(0x8000), 0x7FFF, static_cast<int16_t>(0x8000)};
    if (validStrokes(s)) {
      int64_t points = 0, sumX = 0, sumY = 0;
      for (int k = s.firstStroke; k <= s.lastStroke; ++k) {
        const HMC_STROKE& st = c.strokes[k];
        hmcUnion(&box, {st.left, st.right, st.top, st.bottom});
        // The centre is the mean over points, not over strokes: 10 points around x 20 and 30
        // points around x 40 give (200 + 1200) / 40 = 35. The sums are 64-bit so that long strokes
        // cannot overflow them.
        points += st.pointCount;
        sumX += int64_t{st.pointCount} * st.meanX;
        sumY += int64_t{st.pointCount} * st.meanY;
      }
      // Strokes without points leave the stored centre as it was and avoid a division by zero.
      if (points > 0) {
        s.centreX = static_cast<int16_t>(sumX / points);
        s.centreY = static_cast<int16_t>(sumY / points);
      }
    } else {
      box = {0, 0, 0, 0};  // an item of an earlier result has no strokes here
    }
    m->boxes[i] = box;
    // Symbols are ordered by the middle of their box, not by the point centre computed above.
    keys[i] = (box.left + box.right) >> 1;
    m->xOrder[i] = static_cast<int16_t>(i);
  }
  // Bubble sort: neighbours trade places only when the later key is strictly smaller.
  for (int pass = 0; pass + 1 < n; ++pass) {
    bool swapped = false;
    for (int i = 0; i + 1 < n - pass; ++i) {
      // The strict comparison keeps symbols with equal keys in list order, so the result is the
      // same on every run.
      if (keys[m->xOrder[i + 1]] < keys[m->xOrder[i]]) {
        std::swap(m->xOrder[i], m->xOrder[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  // rank is the inverse of xOrder: an xOrder of 2, 0, 1 gives symbol 2 rank 0, symbol 0 rank 1 and
  // symbol 1 rank 2. Rules step to a neighbour by adding to the rank and going back through
  // xOrder.
  for (int i = 0; i < n; ++i) m->rank[m->xOrder[i]] = static_cast<int16_t>(i);

  // The counts go by the top candidates as they stand now; they are not refreshed when a later
  // rule changes a top code.
  m->latinCount = m->smallLatinCount = m->greekCount = m->smallGreekCount = 0;
  int digits = 0, digitHeights = 0;
  for (int i = 0; i < n; ++i) {
    const HMC_SYMBOL_CODE top = hyp->symbols[i].codes[0];
    if (hmcIsLatinLetter(top)) ++m->latinCount;
    if (top >= 0x61 && top <= 0x7A) ++m->smallLatinCount;
    if (hmcIsGreekSmall(top) || hmcIsGreekCapital(top)) ++m->greekCount;
    if (hmcIsGreekSmall(top)) ++m->smallGreekCount;
    if (hmcIsDigit(top)) {
      ++digits;
      digitHeights += boxHeight(m->boxes[i]);
    }
  }
  // One digit is too little to judge by, so the mean is 0 below two digits, and the one-stroke
  // rules take a value under 1 as unknown. The division truncates: heights 40 and 45 give 42.
  m->meanDigitHeight = static_cast<int16_t>(digits >= 2 ? digitHeights / digits : 0);
}

// The symbol's quadrant extents and path sums over its points, stroke ends skipped.
void measureSymbolImpl(const HMC_INK_CONTEXT& c, const HMC_SEG_SYMBOL& s, const HMC_RECT& box, HMC_SYMBOL_SHAPE* shape) {
  shape->box = box;
  shape->w = boxWidth(box);
  shape->h = boxHeight(box);
  shape->strokes = s.lastStroke - s.firstStroke + 1;
  // A quadrant that receives no point keeps its minimum of 32767 above its maximum of 0, which is
  // how an empty one can be recognised.
  for (HMC_QUADRANT& q : shape->quadrants) q = {32767, 0, 32767, 0};
  shape->pathXSum = shape->pathYSum = 0;
  const int cx = (box.left + box.right) >> 1, cy = (box.top + box.bottom) >> 1;
  const HMC_STROKE& last = c.strokes[s.lastStroke];
  // The points are read as one run from the first stroke's start to the last stroke's end, so the
  // strokes of a symbol must lie one after another in the point array.
  const int begin = c.strokes[s.firstStroke].firstPoint, end = last.firstPoint + last.pointCount;
  bool previousReal = false;
  int px = 0, py = 0;
  for (int i = begin; i < end && i < c.pointCount; ++i) {
    const int x = c.points[2 * i], y = c.points[2 * i + 1];
    // A mark ends a stroke. Clearing the flag keeps the jump to the next stroke out of the path
    // sums, and the mark itself out of the quadrants.
    if (x == HMC_INK_MARK) {
      previousReal = false;
      continue;
    }
    // 0 is top left, 1 top right, 2 bottom left, 3 bottom right, with y growing downwards. A point
    // exactly on a centre line goes to the left or upper side.
    HMC_QUADRANT& q = shape->quadrants[(y > cy ? 2 : 0) + (x > cx ? 1 : 0)];
    q.minX = static_cast<int16_t>(std::min<int>(q.minX, x));
    q.maxX = static_cast<int16_t>(std::max<int>(q.maxX, x));
    q.minY = static_cast<int16_t>(std::min<int>(q.minY, y));
    q.maxY = static_cast<int16_t>(std::max<int>(q.maxY, y));
    // The sums count every step back and forth: x going 0, 10, 4 adds 10 + 6 = 16 in a box only 11
    // wide. Rules compare them with w and h to tell a straight stroke from a curved one.
    if (previousReal) {
      shape->pathXSum += std::abs(x - px);
      shape->pathYSum += std::abs(y - py);
    }
    previousReal = true;
    px = x;
    py = y;
  }
}

// E5: three dots in a diagonal or a column.
void dotPatterns(const HMC_INK_CONTEXT& c, HMC_SEG_SYMBOL* s, const HMC_SYMBOL_SHAPE& shape) {
  // Needs at least three strokes, which the caller checks; a fourth is not looked at. Starts and
  // ends must both progress in the same direction, in writing order.
  const HMC_STROKE* st = c.strokes + s->firstStroke;
  const int fx0 = st[0].firstX, fx1 = st[1].firstX, fx2 = st[2].firstX;
  const int fy0 = st[0].firstY, fy1 = st[1].firstY, fy2 = st[2].firstY;
  const int lx0 = st[0].lastX, lx1 = st[1].lastX, lx2 = st[2].lastX;
  const int ly0 = st[0].lastY, ly1 = st[1].lastY, ly2 = st[2].lastY;
  const int w = shape.w, h = shape.h;
  // Neither side may reach twice the other: 30 by 20 passes, 40 by 20 does not.
  const bool squarish = w < 2 * h && h < 2 * w;
  const HMC_SYMBOL_CODE top = s->codes[0];
  if (top == '\\' || top == kEllipsis || top == '!' || top == ':' || top == 'i') {
    // The rising diagonal is accepted written from either end. The falling one below is accepted
    // only from its upper left end.
    const bool upRight = fx0 < fx1 && fx1 < fx2 && fy0 > fy1 && fy1 > fy2 && lx0 < lx1 && lx1 < lx2 && ly0 > ly1 && ly1 > ly2;
    const bool downLeft = fx0 > fx1 && fx1 > fx2 && fy0 < fy1 && fy1 < fy2 && lx0 > lx1 && lx1 > lx2 && ly0 < ly1 && ly1 < ly2;
    if ((upRight || downLeft) && squarish) hmcInsertCandidate(s, 0x22F0, 0);
    if (fx0 < fx1 && fx1 < fx2 && fy0 < fy1 && fy1 < fy2 && lx0 < lx1 && lx1 < lx2 && ly0 < ly1 && ly1 < ly2 &&
        squarish)
      hmcInsertCandidate(s, 0x22F1, 0);
  }
  // A box of 20 by 35 is both squarish and tall enough for a column, so both tests can hold for
  // the same dots.
  const bool column = ((fy0 > fy1 && fy1 > fy2 && ly0 > ly1 && ly1 > ly2) ||
                       (fy0 < fy1 && fy1 < fy2 && ly0 < ly1 && ly1 < ly2)) &&
                      h > 1.5 * w;
  if (!column) return;
  // The top is read again because a diagonal may just have been inserted. That code matches
  // neither branch below, so a diagonal is not overridden by the column.
  const HMC_SYMBOL_CODE now = s->codes[0];
  if (now == 'l' || now == ':' || now == '!' || now == '1' || now == '=')
    hmcInsertCandidate(s, 0x22EE, 0);
  else if (now == 0x2261 || now == 0xF7 || now == 0x2264)
    hmcInsertCandidate(s, 0x22EE, 1);
}

// E14: a symbol to the left on the same line (units follow a number or letter on their line).
bool hasSameLineLeftNeighbour(const HMC_HYPOTHESIS_MEASURES& m, int symbol, const HMC_SYMBOL_SHAPE& shape) {
  // Walks left through the x order until some symbol fits, so one that is off the line, such as an
  // exponent, does not hide a number further left.
  const double cy = centreLine(shape.box);
  for (int pos = m.rank[symbol] - 1; pos >= 0; --pos) {
    const HMC_RECT& o = m.boxes[m.xOrder[pos]];
    // The other box may reach 30% into this one: with left 100 and width 20 its right edge must be
    // below 106. Centre lines may differ by less than 0.3 of this symbol's height.
    if (o.right < shape.box.left + 0.3 * shape.w && std::abs(centreLine(o) - cy) < 0.3 * shape.h) return true;
  }
  return false;
}

// E1-E17, in order.
void eliminationRules(const HMC_INK_CONTEXT& c, HMC_SEG_HYPOTHESIS* hyp, int index,
                      const HMC_HYPOTHESIS_MEASURES& m, const HMC_SYMBOL_SHAPE& shape) {
  // The order matters: each rule sees the list as the earlier ones left it, and a deletion can
  // bring a new code to the top for the rules that test codes[0].
  HMC_SEG_SYMBOL* s = &hyp->symbols[index];
  const int n = hyp->symbolCount;
  const int ns = shape.strokes, w = shape.w, h = shape.h;
  const HMC_RECT& box = shape.box;
  const bool single = ns == 1;
  const int R = c.charHeight;
  // These neighbours come from the symbol list, not from the x order that E14 uses. Their pointers
  // are null at the ends, so every use is guarded by hasPrev, hasNext or the index.
  const bool hasPrev = index > 0, hasNext = index + 1 < n;
  const HMC_RECT* prevBox = hasPrev ? &m.boxes[index - 1] : nullptr;
  const HMC_RECT* nextBox = hasNext ? &m.boxes[index + 1] : nullptr;
  const HMC_SEG_SYMBOL* prev = hasPrev ? &hyp->symbols[index - 1] : nullptr;
  const HMC_SEG_SYMBOL* next = hasNext ? &hyp->symbols[index + 1] : nullptr;
  const HMC_STROKE& s0 = c.strokes[s->firstStroke];

  // E1: the midline ellipsis is read as the ellipsis.
  for (int k = 0; k < count(*s); ++k)
    if (s->codes[k] == kMidlineEllipsis) s->codes[k] = kEllipsis;

  // E2: a tall single stroke is no comma.
  if (single) {
    // The opening symbol is no comma as soon as anything follows it. Later ones must outgrow both
    // the symbol before them and the usual character height.
    bool notComma;
    if (index == 0) {
      notComma = n >= 2;
    } else {
      // Shared rows, zero or negative when the boxes lie apart. A previous symbol on rows 10 to 49
      // and this one on 5 to 60 share 40, above 0.85 * 40 = 34; with R = 40, 4 * 56 = 224 also
      // exceeds 200, so the comma goes.
      const int overlap = std::min(box.bottom, prevBox->bottom) - std::max(box.top, prevBox->top) + 1;
      notComma = boxHeight(*prevBox) < h && overlap > 0.85 * boxHeight(*prevBox) && prev->codes[0] != kEllipsis &&
                 4 * h > 5 * R && h > R;
    }
    // k stays put after a removal because the next candidate has moved into its place. Unlike
    // hmcDelete, this loop removes repeated commas as well.
    for (int k = 0; k < count(*s);) {
      if (s->codes[k] == kComma && notComma)
        removeAt(s, k);
      else
        ++k;
    }
  }

  // E3: a bullet over a colon is a parenthesis, facing away from the stroke's ends.
  if (single && n >= 2 && count(*s) >= 2 && s->codes[0] == kBullet && s->codes[1] == kColon && h > R / 2.0)
    hmcReplaceTop(s, s0.lastX + s0.firstX < box.left + box.right ? ')' : '(');

  // E4: codes that need more strokes.
  if (single)
    for (HMC_SYMBOL_CODE code : multiStrokeOnlyCodes) hmcDelete(code, s);

  // E5: dot patterns.
  if (ns >= 3 && n >= 2) dotPatterns(c, s, shape);

  // E6: an ellipsis has three or four strokes.
  if (ns != 3 && ns != 4) hmcDelete(kEllipsis, s);

  // E7: as tall as its neighbours, no dot.
  if (h > (R >> 1) && ((hasNext && (boxHeight(*nextBox) >> 1) < h && next->codes[0] != kMinus) ||
                       (hasPrev && (boxHeight(*prevBox) >> 1) < h && prev->codes[0] != kMinus))) {
    // Half the neighbour's height must be below h: with R = 40, a mark 25 high beside a symbol 45
    // high loses its dot readings, since 22 < 25. A minus is flat whatever the writing size, so it
    // does not count as a neighbour here.
    hmcDelete('.', s);
    hmcDelete(kBullet, s);
  }

  // E8: a question mark has its dot below the hook.
  if (ns == 2 && hasCandidate(*s, '?', 0, HMC_SEG_CANDIDATES - 1)) {
    // The dot may be written first or second, so the shorter stroke is taken as the dot. If it
    // lies wholly above the taller one, the question mark goes; with equal heights neither case
    // applies.
    const HMC_STROKE& s1 = c.strokes[s->firstStroke + 1];
    const int h0 = s0.bottom - s0.top + 1, h1 = s1.bottom - s1.top + 1;
    if ((h1 < h0 && s1.bottom < s0.top) || (h0 < h1 && s0.bottom < s1.top)) hmcDelete('?', s);
  }

  // E9: taller than wide, no dash.
  if (single && h > w) {
    // A stroke exactly as wide as high keeps both dashes.
    hmcDelete(kMinus, s);
    hmcDelete(kLongLine, s);
  }

  // E10: a y goes down at least its height.
  if (single && s0.pathY <= h) hmcDelete('y', s);

  // E11: wider than high, no upright stroke.
  if (single && w > h) {
    hmcDelete('|', s);
    hmcDelete('\\', s);
    if (w > 2 * h) hmcDelete('/', s);
    // Path sums near the box sides mean a straight stroke; one axis may be looser when the other
    // is tight. For 40 by 20, sums of 43 and 24 pass the first pair, whose limits are 44 and 25. A
    // flag or base adds path, so a wide 1 or l that has one survives.
    if ((shape.pathXSum < 1.1 * w && shape.pathYSum < 1.25 * h) || (shape.pathXSum < 1.2 * w && shape.pathYSum < 1.1 * h)) {
      hmcDelete('1', s);
      hmcDelete('l', s);
    }
  }

  // E12: a small stroke hanging low between two taller neighbours is no bracket.
  if (single && hasPrev && hasNext && prevBox->right < box.left && centreLine(*prevBox) < box.top &&
      h <= prevBox->bottom - prevBox->top && box.right < nextBox->left && centreLine(*nextBox) < box.top &&
      h <= nextBox->bottom - nextBox->top)
    for (HMC_SYMBOL_CODE code : kBrackets) hmcDelete(code, s);

  // E13: two strokes side by side are not a dot over a stroke.
  if (ns == 2) {
    // The strokes share rows, so neither stands above the other as a dot would. Boxes that only
    // touch at one row do not count.
    const HMC_STROKE& s1 = c.strokes[s->firstStroke + 1];
    if (s0.top < s1.bottom && s1.top < s0.bottom)
      for (HMC_SYMBOL_CODE code : {'!', ':', 'j', 'i', '?', ';'}) hmcDelete(static_cast<HMC_SYMBOL_CODE>(code), s);
  }

  // E14: units follow something on their line.
  if (n > 1 && !hasSameLineLeftNeighbour(m, index, shape))
    for (HMC_SYMBOL_CODE code = 0x4F01; code <= 0x4F27; ++code) hmcDelete(code, s);

  // E15: arrows are not small beside tall neighbours or operators.
  if (single) {
    // For the first symbol this alone decides, as there is no previous box to read.
    const bool nextSays = hasNext && (h < boxHeight(*nextBox) / 2.0 || isOperator(next->codes[0]));
    const bool noArrow = index == 0 ? nextSays
                                    : (boxHeight(*prevBox) / 2.0 > h || isOperator(prev->codes[0]) || nextSays);
    if (noArrow)
      for (HMC_SYMBOL_CODE code : kArrows) hmcDelete(code, s);
  }

  // E16: a number-set letter does not stand next to a letter.
  if (std::find(std::begin(kNumberSets), std::end(kNumberSets), s->codes[0]) != std::end(kNumberSets)) {
    // Only the top codes of the neighbours count, and the one before has already been through its
    // own rules.
    const bool prevLetter = hasPrev && isLetter(prev->codes[0]);
    if (prevLetter || (hasNext && isLetter(next->codes[0])))
      for (HMC_SYMBOL_CODE code : kNumberSets) hmcDelete(code, s);
  }

  // E17: a thin straight upright stroke of ordinary height may be a 1.
  if (single && shape.pathYSum < 1.1 * h && 4 * w < h && !hasCandidate(*s, '1', 0, HMC_SEG_CANDIDATES - 1) && h < 2 * R)
    hmcForceCandidate('1', s, 1);
}

}  // namespace

extern "C" {

// 256 times the tangent of 45 to 89 degrees, one entry per degree: index 5 is 50 degrees, 1.1918 *
// 256 = 305. hmcAngle searches it, so the entries must keep rising; the closing 0 lies outside the
// search.
const uint16_t hmcTanTable[46] = {256,  265,  275,  284,  294,  305,  316,  328,  340,  352,  366,  380,
                                  394,  410,  426,  443,  462,  481,  502,  525,  549,  575,  603,  634,
                                  667,  703,  743,  788,  837,  893,  955,  1027, 1109, 1204, 1317, 1452,
                                  1616, 1822, 2085, 2436, 2926, 3661, 4885, 7331, 14666, 0};

void hmcMeasureHypothesis(const HMC_INK_CONTEXT* context, HMC_SEG_HYPOTHESIS* hypothesis,
                          HMC_HYPOTHESIS_MEASURES* measures) {
  // A hypothesis without symbols yields measures that are all zero.
  std::memset(measures, 0, sizeof *measures);
  if (hypothesis->symbolCount >= 1) measureHypothesisImpl(*context, hypothesis, measures);
}

int hmcMeasureSymbol(const HMC_INK_CONTEXT* context, const HMC_SEG_SYMBOL* symbol, HMC_RECT box,
                     HMC_SYMBOL_SHAPE* shape) {
  // On 0 the shape is left unwritten and must not be read.
  if (!validStrokes(*symbol)) return 0;
  measureSymbolImpl(*context, *symbol, box, shape);
  return 1;
}

void hmcDelete(HMC_SYMBOL_CODE code, HMC_SEG_SYMBOL* symbol) {
  // Removes the first match only and does nothing when the code is absent, so rules can call it
  // without asking first.
  for (int k = 0; k < count(*symbol); ++k) {
    if (symbol->codes[k] == code) {
      removeAt(symbol, k);
      return;
    }
  }
}

HMC_SYMBOL_CODE hmcForceCandidate(HMC_SYMBOL_CODE code, HMC_SEG_SYMBOL* symbol, int rank) {
  // The code is returned in every case, so the result does not tell whether the list changed.
  if (rank < 0 || rank >= HMC_SEG_CANDIDATES) return code;
  const int n = count(*symbol);
  // A code already listed trades places with the one at the wanted rank. Scores stay with their
  // ranks.
  for (int j = 0; j < n; ++j) {
    if (symbol->codes[j] == code) {
      std::swap(symbol->codes[j], symbol->codes[rank]);
      return code;
    }
  }
  // A new code pushes the later ones down, the last drops out and the count stays. It takes over
  // the score at its rank: A, B, C with 10, 20, 30 and X forced to rank 1 become A, X, B with 10,
  // 20, 20.
  for (int i = n - 1; i > rank; --i) {
    symbol->codes[i] = symbol->codes[i - 1];
    symbol->scores[i] = symbol->scores[i - 1];
  }
  symbol->codes[rank] = code;
  return code;
}

void hmcExchangeTop(HMC_SEG_SYMBOL* symbol, int k) {
  // Only the codes trade places, so the new top takes the score of rank 0. Rank 0 and ranks
  // outside the list are ignored, which lets callers pass a failed search result.
  if (k > 0 && k < HMC_SEG_CANDIDATES) std::swap(symbol->codes[0], symbol->codes[k]);
}

int hmcBringUp(HMC_SEG_SYMBOL* symbol, HMC_SYMBOL_CODE code) {
  // Starts at rank 1: a code already on top gives 0, just as an absent one does.
  for (int k = 1; k < count(*symbol); ++k) {
    if (symbol->codes[k] == code) {
      hmcExchangeTop(symbol, k);
      return 1;
    }
  }
  return 0;
}

void hmcPromote(HMC_SEG_SYMBOL* symbol, HMC_SYMBOL_CODE code) {
  const int n = count(*symbol);
  if (n == 0) return;
  // If the code is not found, the last rank is used, so the last candidate is the one that gives
  // way.
  int k = n - 1;
  for (int i = 0; i < n; ++i)
    if (symbol->codes[i] == code) {
      k = i;
      break;
    }
  // The others keep their own scores as they move down, and the promoted code takes the old top
  // score: promoting C in A, B, C with 10, 20, 30 gives C, A, B with 10, 10, 20.
  for (int i = k; i > 0; --i) {
    symbol->codes[i] = symbol->codes[i - 1];
    symbol->scores[i] = symbol->scores[i - 1];
  }
  symbol->codes[0] = code;
}

void hmcInsertCandidate(HMC_SEG_SYMBOL* symbol, HMC_SYMBOL_CODE code, int k) {
  const int n = count(*symbol);
  if (k < 0 || k >= HMC_SEG_CANDIDATES) return;
  // Unlike hmcForceCandidate, this moves codes without scores and does not look for the code
  // already being listed. The count stays, so the last code is lost: X at rank 0 turns A, B, C
  // into X, A, B.
  for (int i = n - 1; i > k; --i) symbol->codes[i] = symbol->codes[i - 1];
  symbol->codes[k] = code;
}

// The old top is overwritten, not moved down; the other ranks, all scores and the count stay.
void hmcReplaceTop(HMC_SEG_SYMBOL* symbol, HMC_SYMBOL_CODE code) { symbol->codes[0] = code; }

void hmcDemoteTop(HMC_SEG_SYMBOL* symbol) {
  const int n = count(*symbol);
  // The top sinks to the end of the list, but no lower than rank 4; a single candidate stays where
  // it is.
  const int m = std::min(n - 1, 4);
  if (m < 1) return;
  const HMC_SYMBOL_CODE top = symbol->codes[0];
  // Scores move up with their codes and the old top's score is dropped: A, B, C with 10, 20, 30
  // become B, C, A with 20, 30, 30.
  for (int i = 0; i < m; ++i) {
    symbol->codes[i] = symbol->codes[i + 1];
    symbol->scores[i] = symbol->scores[i + 1];
  }
  symbol->codes[m] = top;
}

int hmcAngle(int16_t dx, int16_t dy) {
  // Negated as int, because -32768 has no positive 16-bit counterpart; 32768 fits the unsigned
  // type.
  const uint16_t a = static_cast<uint16_t>(dx < 0 ? -static_cast<int>(dx) : dx);
  const uint16_t b = static_cast<uint16_t>(dy < 0 ? -static_cast<int>(dy) : dy);
  int d;
  // Equal sides come first, which also gives the zero vector 45 degrees. With the two zero cases
  // after it, the division below has a nonzero divisor.
  if (a == b) {
    d = 45;
  } else if (a == 0) {
    d = 90;
  } else if (b == 0) {
    d = 0;
  } else {
    const uint32_t big = std::max(a, b), small = std::min(a, b);
    // A ratio beyond 16 bits would wrap to a small one and turn a steep vector diagonal; every ratio
    // above the table's last entry gives the same index, so it is held at 65,535.
    const uint32_t ratio = std::min<uint32_t>(big * 256 / small, 0xFFFF);
    // Binary search for the last entry below the ratio. For dx 20 and dy 10 the ratio is 512; the
    // search ends at index 18, as 502 < 512 <= 525, and d = 45 - 18 = 27. The index stops at 43,
    // so a steep vector that is not vertical gives at most 88.
    int lo = 0, hi = 44, i = 22;
    for (;;) {
      int next;
      if (hmcTanTable[i] >= ratio) {
        hi = i;
        next = (lo + i) / 2;
      } else {
        lo = i;
        next = (i + hi) / 2;
      }
      if (next == lo) break;
      i = next;
    }
    d = a > b ? 45 - lo : 45 + lo;
  }
  // Unfolds the first-quadrant angle by the signs, with dy giving the sign of the result: (-10,
  // 10) gives 180 - 45 = 135 and (-10, -10) gives -135.
  if (dx >= 0) return dy >= 0 ? d : -d;
  return dy >= 0 ? 180 - d : d - 180;
}

int hmcIsStraight(const uint16_t* points, int start, int end, int threshold) {
  // Three results: 200 when there are too few points to judge, -10 at the first bend and 100 for a
  // straight run.
  if (end - start <= 1 || end <= 1) return 200;
  // Chords span about a sixteenth of the run, which evens out jitter between single points: 40
  // intervals give a step of 3.
  const int step = ((end - start) >> 4) + 1;
  auto angle = [&](int from, int to) {
    return hmcAngle(static_cast<int16_t>(points[2 * to] - points[2 * from]),
                    static_cast<int16_t>(points[2 * to + 1] - points[2 * from + 1]));
  };
  // Two chords meeting at s + step are compared at every start. The last one reaches points[end],
  // so end is the index of the last point, not one past it.
  for (int s = start; s <= end - 2 * step; ++s) {
    const int e = angle(s, s + step), f = angle(s + step, s + 2 * step);
    if (std::abs(f - e) > threshold) return -10;
  }
  return 100;
}

void hmcRecogPostproc(HMC_INK_CONTEXT* context) {
  if (context == nullptr || context->hypotheses == nullptr || context->strokes == nullptr) return;
  // One buffer per thread, reused between calls, so old values remain in it until the next
  // measuring.
  static thread_local HMC_HYPOTHESIS_MEASURES measures;
  std::memset(measures.rank, 0, sizeof measures.rank);
  const int hypotheses = std::min<int>(context->hypothesisCount, HMC_MAX_HYPOTHESES);
  for (int hi = 0; hi < hypotheses; ++hi) {
    HMC_SEG_HYPOTHESIS* hyp = &context->hypotheses[hi];
    const int n = std::min<int>(hyp->symbolCount, HMC_MAX_SYMBOLS);
    // Measured before the bracket rules, which take the measures as input.
    if (n >= 1) measureHypothesisImpl(*context, hyp, &measures);
    hmcBracketRules(context, hyp, &measures);
    if (n < 1) continue;
    // Symbols go in list order, so a rule that looks at the previous symbol sees its top code
    // after that symbol's rules, and the next one's before.
    for (int i = 0; i < n; ++i) {
      HMC_SEG_SYMBOL& s = hyp->symbols[i];
      // With one candidate there is no other reading to choose, and without valid strokes there is
      // nothing to measure.
      if (s.candidateCount < 2 || !validStrokes(s)) continue;
      HMC_SYMBOL_SHAPE shape;
      // The shape is taken once from the ink and shared by all rules for this symbol; they reorder
      // codes, not ink.
      measureSymbolImpl(*context, s, measures.boxes[i], &shape);
      eliminationRules(*context, hyp, i, measures, shape);
      hmcLetterContextRules(context, hyp, i, &measures, &shape);
      if (shape.strokes == 1)
        hmcOneStrokeRules(context, hyp, i, &measures, &shape);
      else if (shape.strokes == 2)
        hmcTwoStrokeRules(context, hyp, i, &measures, &shape);
      // Runs last and for any number of strokes, on the list the stroke-specific rules have left.
      // Symbols of three or more strokes come here straight from the letter context rules.
      hmcConfusablePairRules(context, hyp, i, &measures, &shape);
    }
  }
}

}  // extern "C"
